/*
 * Carries out browsing requests on the worker thread over a single FTP session. Each run stores
 * its id, so the session's cancel check can compare that id with the cancel mark shared with the
 * owner. Between runs, a 200 ms timer watches the session and reports a connection the server
 * dropped through the handler given at construction. Failures become one error, and a connection
 * the server closed becomes a Closed error that carries the server's last reply.
 */
#include "app/remotebrowserworker.h"

#include "app/remotepath.h"
#include "ftp/ftpsession.h"

namespace {

constexpr int kWatchMs = 200;
constexpr int kClosingCode = 421;
const QString kNoLoginFolder = QStringLiteral("The server did not name the folder it logged in to.");

}  // namespace

RemoteBrowserWorker::RemoteBrowserWorker(const std::atomic<quint64>& cancelledUpTo, ClosedHandler onClosed)
    : m_cancelledUpTo(cancelledUpTo),
      m_onClosed(std::move(onClosed)),
      m_session(std::make_unique<TFTPSession>()) {
    // A request counts as cancelled once the owner's mark reaches its id; for example, with the
    // mark at 3, request 3 stops and request 4 runs.
    m_session->setCancelCheck([this] { return m_id <= m_cancelledUpTo.load(); });
    m_watch.setInterval(kWatchMs);
    QObject::connect(&m_watch, &QTimer::timeout, this, [this] { watch(); });
}

RemoteBrowserWorker::~RemoteBrowserWorker() = default;

BrowseAnswer RemoteBrowserWorker::run(quint64 id, const BrowseRequest& request) {
    m_id = id;
    // The watch stops during a run, so it cannot report a close that the run will report itself.
    m_watch.stop();
    BrowseAnswer answer;
    answer.kind = request.kind;
    // A request other than Connect that finds the session dropped answers with a closed-by-server
    // error without sending anything.
    if (request.kind == BrowseRequest::Kind::Connect)
        answer.ok = connectSession(request, answer);
    else if (!m_session->IsConnected())
        answer.error = closedByServer();
    else
        answer.ok = browse(request, answer);
    // The watch starts again only when the session was left open.
    answer.connected = m_session->IsConnected();
    if (answer.connected)
        m_watch.start();
    return answer;
}

void RemoteBrowserWorker::close() {
    m_watch.stop();
    m_session->Disconnect();
}

bool RemoteBrowserWorker::connectSession(const BrowseRequest& request, BrowseAnswer& answer) {
    // Any earlier session and its login folder are dropped before the new settings are applied.
    m_session->Disconnect();
    m_loginFolder.reset();
    m_session->applySettings(request.connection);
    bool loginStep = true;
    if (request.atLogin)
        m_session->setOnLoggedIn([&] { loginStep = enterAndList(request.folder, answer); });
    const bool connected = m_session->Connect();
    // The callback captures local variables by reference, so it is cleared before they go out of
    // scope.
    m_session->setOnLoggedIn({});
    answer.host = m_session->host();
    answer.serverFingerprint = m_session->serverFingerprint();
    if (!connected || !loginStep) {
        // An error already set by the listing step is kept in place of the session's own error.
        if (!answer.error.isSet())
            answer.error = m_session->error();
        m_session->Disconnect();
        return false;
    }
    // Without atLogin, the folder is entered and listed only after Connect has returned.
    return request.atLogin || enterAndList(request.folder, answer);
}

bool RemoteBrowserWorker::browse(const BrowseRequest& request, BrowseAnswer& answer) {
    if (request.kind == BrowseRequest::Kind::List)
        return list(answer);
    if (request.kind == BrowseRequest::Kind::MakeFolder)
        return makeFolder(request.folder, answer);
    // GoTo needs the login folder; without it the request fails before anything is sent, so the
    // server stays where it was.
    if (request.kind == BrowseRequest::Kind::GoTo && !m_loginFolder) {
        answer.error = {TFTPError::Kind::Reply, kNoLoginFolder};
        return false;
    }
    if (!move(request))
        return fail(answer);
    answer.moved = true;
    // The probe's result is not checked; only the listing that follows decides the answer.
    if (request.probeBeforeListing)
        m_session->ListFolder(QStringLiteral("*"));
    return list(answer);
}

// A path from the login folder is reached in one CWD, so that a refusal leaves the server in the
// folder it was in.
bool RemoteBrowserWorker::move(const BrowseRequest& request) {
    switch (request.kind) {
        case BrowseRequest::Kind::Enter:
            return m_session->EnterFolder(request.folder);
        case BrowseRequest::Kind::GoTo:
            return m_session->EnterFolder(remotePathFromLogin(*m_loginFolder, request.folder));
        default:
            return m_session->LeaveFolder();
    }
}

bool RemoteBrowserWorker::makeFolder(const QString& name, BrowseAnswer& answer) {
    if (!m_session->CreateFolder(name))
        return fail(answer);
    answer.made = true;
    return list(answer);
}

// Run in the login folder, which is noted first. A folder that cannot be entered leaves the server
// where it was: in the login folder.
bool RemoteBrowserWorker::enterAndList(const QString& folder, BrowseAnswer& answer) {
    const std::optional<QString> login = m_session->CurrentFolder();
    // A missing or empty reply leaves the login folder unset, so a later GoTo is refused.
    if (login && !login->isEmpty())
        m_loginFolder = login;
    if (!folder.isEmpty() && !m_session->EnterFolder(folder)) {
        // A refused folder on a live session is not a failure: the login folder is listed instead,
        // and folderGone tells the window.
        if (!m_session->IsConnected())
            return fail(answer);
        answer.folderGone = true;
    }
    return list(answer);
}

bool RemoteBrowserWorker::list(BrowseAnswer& answer) {
    if (!m_session->ListFolder())
        return fail(answer);
    answer.entries = m_session->ListingEntries();
    answer.listed = true;
    return true;
}

// A 421 reply says the server is closing the connection; a connection that broke while no wait was
// cancelled or timed out was closed by the server too.
bool RemoteBrowserWorker::fail(BrowseAnswer& answer) {
    answer.error = m_session->error();
    // The session is disconnected here, so the watch and later requests find it closed.
    if (m_session->lastReply().Code == kClosingCode) {
        answer.error = {TFTPError::Kind::Closed, m_session->lastReply().text()};
        m_session->Disconnect();
    } else if (!m_session->IsConnected() && (answer.error.ErrorKind == TFTPError::Kind::Socket ||
                                             answer.error.ErrorKind == TFTPError::Kind::Closed)) {
        answer.error = closedByServer();
    }
    return false;
}

TFTPError RemoteBrowserWorker::closedByServer() {
    const std::optional<TFTPReply> last = m_session->takeClosingReply();
    return {TFTPError::Kind::Closed, last ? last->text() : QString()};
}

void RemoteBrowserWorker::watch() {
    // Runs every 200 ms between requests; while the session is still connected there is nothing to
    // report.
    if (m_session->IsConnected())
        return;
    m_watch.stop();
    // The timer is stopped first, so a dropped connection is reported only once.
    m_onClosed(closedByServer());
}
