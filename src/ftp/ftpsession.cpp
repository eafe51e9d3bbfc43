/*
 * Drives one FTP control connection and the transfers made over it. Connect opens the socket,
 * reads the greeting, optionally secures the connection and checks the certificate, logs in, and
 * sets binary type. Every command goes through command and readReply, which record m_lastReply and
 * set m_error when the code is not among those accepted. ListFolder, FetchFile and StoreFile each
 * build a Transfer with a sink or a source and hand it to runTransfer. That tries active mode,
 * then passive mode where allowed, and ends in moveData, the byte loop and readTransferEnd.
 * m_activeData points at the running data connection only while a transfer runs, so that
 * AbortTransfer and the failure paths can reach it.
 */
#include "ftp/ftpsession.h"

#include "ftp/arrivingfile.h"
#include "ftp/ftpconnector.h"
#include "ftp/ftpcontrolconnection.h"
#include "ftp/ftpdataconnection.h"
#include "ftp/ftplistparser.h"
#include "ftp/ftppassivereply.h"
#include "ftp/ftpsettings.h"
#include "ftp/ftptls.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSslSocket>

namespace {

const QString kNotConnected = QStringLiteral("Not connected.");
const QString kAborted = QStringLiteral("Transfer aborted.");
const QString kCancelled = QStringLiteral("Operation cancelled.");
const QString kStalled = QStringLiteral("The data connection stalled.");
const QString kClosedByServer = QStringLiteral("The remote host closed the connection");

// Splits on LF and drops a CR before it, decoding each line as UTF-8. "a\r\nb\r\n" gives ["a",
// "b"]: only the empty piece after the final newline is removed, and blank lines inside are left
// for the parser.
QStringList splitListing(const QByteArray& text) {
    QStringList lines;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromUtf8(line);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// After a download's socket leaves the connected state, these errors count as the normal end of
// the data; any other error fails the receive.
bool connectionEnded(const QTcpSocket& socket) {
    const auto error = socket.error();
    return error == QAbstractSocket::RemoteHostClosedError || error == QAbstractSocket::SocketTimeoutError ||
           error == QAbstractSocket::UnknownSocketError;
}

}  // namespace

struct TFTPSession::Transfer {
    QString command;
    Direction direction = Direction::Receive;
    std::function<bool(const QByteArray& block, TFTPError* error)> sink;
    QIODevice* source = nullptr;
    // The server ended with 426 or 450 and then 226 or 225: the data may be incomplete.
    bool endedAborted = false;
    TFTPReply abortReply;
};

TFTPSession::TFTPSession() = default;

TFTPSession::~TFTPSession() {
    Disconnect();
}

void TFTPSession::applySettings(const TFTPSettings& settings) {
    m_host = settings.Host;
    m_port = settings.Port;
    m_user = settings.User;
    m_password = settings.Password;
    m_proxy.ProxyHost = settings.ProxyHost;
    m_proxy.ProxyUser = settings.ProxyUser;
    m_proxy.ProxyPassword = settings.ProxyPassword;
    m_proxy.ProxyPort = settings.ProxyPort;
    m_dataMode = settings.DataMode;
    m_tlsRequired = settings.Tls;
    setTrustedFingerprints(settings.TrustedFingerprints);
}

void TFTPSession::setTrustedFingerprints(const QStringList& fingerprints) {
    m_trustedFingerprints.clear();
    for (const QString& fingerprint : fingerprints) {
        const QString normalized = TFTPTls::normalizedFingerprint(fingerprint);
        if (!normalized.isEmpty())
            m_trustedFingerprints << normalized;
    }
}

bool TFTPSession::IsEncrypted() const {
    return m_control && m_control->isEncrypted();
}

bool TFTPSession::fail(TFTPError::Kind kind, const QString& text) {
    m_error = {kind, text};
    return false;
}

bool TFTPSession::failWith(const TFTPError& error) {
    m_error = error;
    return false;
}

bool TFTPSession::IsConnected() const {
    return m_control && m_control->isOpen();
}

bool TFTPSession::Connect() {
    m_error = {};
    if (IsConnected())
        return fail(TFTPError::Kind::Local, QStringLiteral("Already connected."));
    // Drops a control connection object that exists but is no longer open, so each connect starts
    // fresh.
    Disconnect();
    if (m_port < 1 || m_port > 65535)
        return fail(TFTPError::Kind::Connection, QStringLiteral("Invalid port %1.").arg(m_port));
    m_greeting = m_loginReply = m_lastReply = {};
    m_system.clear();
    m_serverFingerprint.clear();
    // Only Passive mode starts passive. The EPSV and SIZE flags describe one server connection, so
    // they are reset here.
    m_passiveNow = m_dataMode == TFTPDataMode::Passive;
    m_epsvRefused = false;
    m_noSizeCommand = false;

    TFTPWait wait(m_limits.ConnectMs, m_cancelCheck);
    TFTPError error;
    std::unique_ptr<QTcpSocket> socket =
        TFTPConnector::connect(m_host, quint16(m_port), m_tlsRequired, wait, &error);
    if (!socket)
        return failWith(error);
    m_control = std::make_unique<TFTPControlConnection>(std::move(socket));

    bool ok = false;
    if (const std::optional<TFTPReply> greeting = readReply({220})) {
        m_greeting = *greeting;
        // TLS comes before USER and PASS, so the password goes encrypted; PBSZ and PROT can only
        // follow the login.
        ok = (!m_tlsRequired || secureControl()) && login() && (!m_tlsRequired || protectData());
    }
    if (ok && m_onLoggedIn)
        m_onLoggedIn();
    ok = ok && command(QStringLiteral("TYPE I"), {200});
    if (ok) {
        const std::optional<TFTPReply> system = command(QStringLiteral("SYST"), {200, 215, 500});
        ok = system.has_value();
        if (ok)
            m_system = system->Code == 500 ? QStringLiteral("Unknown") : system->firstLine();
    }
    if (!ok) {
        // Disconnect would leave m_error as it is, but the failure is saved and put back so the
        // caller sees why Connect failed.
        const TFTPError failure = m_error;
        Disconnect();
        m_error = failure;
    }
    return ok;
}

// AUTH TLS, the handshake and the certificate check, all before the login is sent.
bool TFTPSession::secureControl() {
    if (!command(QStringLiteral("AUTH TLS"), {234}))
        return false;
    TFTPWait wait(m_limits.ConnectMs, m_cancelCheck);
    TFTPError error;
    if (!m_control->encrypt(TFTPTls::controlConfiguration(), m_host, wait, &error))
        return failWith(error);
    const QList<QSslCertificate> chain = m_control->peerCertificateChain();
    // The fingerprint is taken from the first certificate of the chain; an empty chain gives an
    // empty fingerprint.
    m_serverFingerprint = chain.isEmpty() ? QString() : TFTPTls::fingerprint(chain.first());
    const QString problem = TFTPTls::chainProblem(chain, m_host);
    // The certificate is accepted when the chain check finds no problem, or when the leaf's
    // normalized fingerprint is one the owner trusts.
    if (problem.isEmpty() ||
        m_trustedFingerprints.contains(TFTPTls::normalizedFingerprint(m_serverFingerprint)))
        return true;
    return fail(TFTPError::Kind::Untrusted,
                QStringLiteral("The server's certificate is not trusted (%1). Its SHA-256 fingerprint is %2.")
                    .arg(problem, m_serverFingerprint));
}

// Every data connection of the session encrypted as well.
bool TFTPSession::protectData() {
    return command(QStringLiteral("PBSZ 0"), {200}) && command(QStringLiteral("PROT P"), {200});
}

bool TFTPSession::login() {
    const std::optional<TFTPReply> user = command(QStringLiteral("USER ") + m_user, {230, 331});
    if (!user)
        return false;
    m_loginReply = *user;
    // A 230 to USER means no password is needed; after a 331, PASS must get a 230. m_loginReply
    // keeps the last of these replies.
    if (user->Code == 331) {
        const std::optional<TFTPReply> pass = command(QStringLiteral("PASS ") + m_password, {230});
        if (!pass)
            return false;
        m_loginReply = *pass;
    }
    return true;
}

void TFTPSession::Disconnect() {
    // Aborts the running data connection first, then destroys the control connection; m_error is
    // left untouched.
    if (m_activeData)
        m_activeData->abort();
    m_control.reset();
}

std::optional<TFTPReply> TFTPSession::takeClosingReply() {
    std::optional<TFTPReply> reply;
    // Only for a connection the server closed: a zero wait can take only a reply that has already
    // arrived, such as the server's last words. The session is disconnected either way.
    if (m_control && !m_control->isOpen()) {
        TFTPWait noWait(0, m_cancelCheck);
        TFTPError ignored;
        reply = m_control->readReply(noWait, &ignored);
    }
    Disconnect();
    return reply;
}

bool TFTPSession::controlConnectionEnded(int waitMs) const {
    return !m_control || m_control->closedByPeer(waitMs);
}

std::optional<TFTPReply> TFTPSession::command(const QString& line, std::initializer_list<int> accepted) {
    if (!IsConnected()) {
        fail(TFTPError::Kind::Socket, kNotConnected);
        return std::nullopt;
    }
    TFTPWait wait(m_limits.ReplyMs, m_cancelCheck);
    TFTPError error;
    // Sending and reading the reply each get their own ReplyMs limit.
    if (!m_control->sendCommand(line, wait, &error)) {
        failWith(error);
        return std::nullopt;
    }
    return readReply(accepted);
}

std::optional<TFTPReply> TFTPSession::readReply(std::initializer_list<int> accepted) {
    if (!m_control) {
        fail(TFTPError::Kind::Socket, kNotConnected);
        return std::nullopt;
    }
    TFTPWait wait(m_limits.ReplyMs, m_cancelCheck);
    TFTPError error;
    const std::optional<TFTPReply> reply = m_control->readReply(wait, &error);
    if (!reply) {
        failWith(error);
        return std::nullopt;
    }
    // Recorded even for a refused code, so that callers such as RemoteSize and transferActive can
    // inspect the code.
    m_lastReply = *reply;
    if (std::find(accepted.begin(), accepted.end(), reply->Code) == accepted.end()) {
        fail(TFTPError::Kind::Reply, reply->text());
        return std::nullopt;
    }
    return reply;
}

bool TFTPSession::EnterFolder(const QString& path) {
    m_error = {};
    return command(QStringLiteral("CWD ") + path, {200, 250}).has_value();
}

bool TFTPSession::LeaveFolder() {
    m_error = {};
    return command(QStringLiteral("CDUP"), {200, 250}).has_value();
}

std::optional<QString> TFTPSession::CurrentFolder() {
    m_error = {};
    const std::optional<TFTPReply> reply = command(QStringLiteral("PWD"), {257});
    if (!reply)
        return std::nullopt;
    // '257 "/pub" is current directory' gives "/pub". A line without a quote gives an empty
    // string, and one without a closing quote gives the rest of the line.
    const QString line = reply->firstLine();
    const qsizetype open = line.indexOf(QLatin1Char('"'));
    if (open < 0)
        return QString();
    const qsizetype close = line.indexOf(QLatin1Char('"'), open + 1);
    return close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1);
}

bool TFTPSession::CreateFolder(const QString& name) {
    m_error = {};
    return command(QStringLiteral("MKD ") + name, {257}).has_value();
}

bool TFTPSession::RemoveFile(const QString& name) {
    m_error = {};
    return command(QStringLiteral("DELE ") + name, {250}).has_value();
}

std::optional<qint64> TFTPSession::RemoteSize(const QString& name) {
    m_error = {};
    // Once the server has said it does not know SIZE, it is not asked again on this connection.
    if (m_noSizeCommand)
        return std::nullopt;
    const std::optional<TFTPReply> reply = command(QStringLiteral("SIZE ") + name, {213});
    if (!reply) {
        // 500 and 502 mean the command is unknown; a broken connection does not set the flag.
        m_noSizeCommand = IsConnected() && (m_lastReply.Code == 500 || m_lastReply.Code == 502);
        return std::nullopt;
    }
    bool ok = false;
    const qint64 size = reply->firstLine().trimmed().toLongLong(&ok);
    // A 213 with a negative or unreadable number gives no size, with m_error left clear.
    return ok && size >= 0 ? std::optional<qint64>(size) : std::nullopt;
}

bool TFTPSession::RenameFile(const QString& from, const QString& to) {
    m_error = {};
    // Lets the owner tell a refused source name (RNFR) from a refused target (RNTO).
    m_renameSourceRefused = !command(QStringLiteral("RNFR ") + from, {350});
    return !m_renameSourceRefused && command(QStringLiteral("RNTO ") + to, {250});
}

std::optional<QStringList> TFTPSession::ListFolder(const QString& specifier) {
    m_error = {};
    m_listingLines.clear();
    m_entries.clear();
    m_entriesParsed = false;
    QByteArray text;
    Transfer transfer;
    // trimmed() turns an empty specifier into a bare "LIST".
    transfer.command = (QStringLiteral("LIST ") + specifier).trimmed();
    transfer.sink = [&](const QByteArray& block, TFTPError* error) {
        // The limit is checked before appending: with a limit of 1,000,000 and 990,000 bytes held,
        // a block of 32,768 refuses the whole listing.
        if (text.size() + block.size() > m_listingLimit) {
            *error = {TFTPError::Kind::TooLarge,
                      QStringLiteral("Folder listing larger than %1 bytes: refused.").arg(m_listingLimit)};
            return false;
        }
        text += block;
        return true;
    };
    if (!runTransfer(transfer))
        return std::nullopt;
    m_listingLines = splitListing(text);
    return m_listingLines;
}

const QList<TFTPListEntry>& TFTPSession::ListingEntries() {
    // Parsed once per listing, on first request; ListFolder resets the flag.
    if (!m_entriesParsed) {
        m_entries = TFTPListParser::parse(m_listingLines);
        m_entriesParsed = true;
    }
    return m_entries;
}

bool TFTPSession::FetchFile(const QString& remoteName, const QString& localPath, bool mayOverwrite,
                            qint64 listedSize) {
    m_error = {};
    // Checked before the connection, so an existing file is reported even when offline.
    if (!mayOverwrite && QFileInfo::exists(localPath))
        return fail(TFTPError::Kind::Local, QStringLiteral("Destination file already exists."));
    if (!IsConnected())
        return fail(TFTPError::Kind::Socket, kNotConnected);
    ArrivingFile file(localPath);
    if (!file.open())
        return fail(TFTPError::Kind::Local, file.errorString());
    Transfer transfer;
    transfer.command = QStringLiteral("RETR ") + remoteName;
    qint64 received = 0;
    transfer.sink = [&](const QByteArray& block, TFTPError* error) {
        received += block.size();
        if (file.write(block))
            return true;
        *error = {TFTPError::Kind::Local, file.errorString()};
        return false;
    };
    if (!runTransfer(transfer))
        return false;
    // A transfer the server broke off but acknowledged (426 or 450) is still a failure; the file
    // is not kept.
    if (transfer.endedAborted)
        return fail(TFTPError::Kind::Aborted, transfer.abortReply.text());
    if (!fetchedWhole(remoteName, received, listedSize))
        return false;
    // The file is kept only after the transfer, the abort check and the size check have all
    // passed.
    if (!file.keep(mayOverwrite))
        return fail(TFTPError::Kind::Local, file.errorString());
    return true;
}

// A listing can be older than the file, so a size that differs from it is asked again; without SIZE
// the listing stands, unless it gave no size (0, as for entries whose size is not shown).
bool TFTPSession::fetchedWhole(const QString& remoteName, qint64 received, qint64 listedSize) {
    // A negative listedSize skips the check.
    if (listedSize < 0 || received == listedSize)
        return true;
    // Listed 1000 and received 1200: SIZE says 1200, so the fetch passes. Without SIZE, listed 0
    // passes, but listed 1000 with 900 received fails with "900 of the 1000 bytes".
    const std::optional<qint64> size = RemoteSize(remoteName);
    // A connection lost during SIZE fails the fetch with the error that SIZE set.
    if (!IsConnected())
        return false;
    // A refused SIZE is not the fetch's failure, so its error is cleared.
    m_error = {};
    const qint64 whole = size.value_or(listedSize);
    if (received == whole || (!size && listedSize == 0))
        return true;
    return fail(TFTPError::Kind::Aborted,
                QStringLiteral("The server sent %1 of the %2 bytes of the file.").arg(received).arg(whole));
}

bool TFTPSession::StoreFile(const QString& localPath, const QString& remoteName) {
    m_error = {};
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(TFTPError::Kind::Local, file.errorString());
    Transfer transfer;
    transfer.direction = Direction::Send;
    // An empty remote name sends STOU.
    transfer.command = remoteName.isEmpty() ? QStringLiteral("STOU") : QStringLiteral("STOR ") + remoteName;
    transfer.source = &file;
    if (!runTransfer(transfer))
        return false;
    if (transfer.endedAborted)
        return fail(TFTPError::Kind::Aborted, transfer.abortReply.text());
    return true;
}

void TFTPSession::AbortTransfer() {
    // With no transfer running, ABOR is answered at once and its reply read here.
    if (!m_activeData) {
        // No transfer running: the answer to ABOR is read here so it cannot answer a later command.
        if (IsConnected())
            command(QStringLiteral("ABOR"), {225, 226});
        return;
    }
    // During a transfer the flag stops the byte loops. ABOR's replies are left unread here, for
    // heardOutAfter to collect, and the reset makes a slow reader see the end at once.
    m_abortRequested = true;
    if (IsConnected())
        m_control->sendUnanswered(QStringLiteral("ABOR"));
    m_activeData->reset();
}

bool TFTPSession::refusedByServer() const {
    // The server answered with a refusing code while the connection stayed open, as opposed to the
    // connection breaking.
    return m_error.ErrorKind == TFTPError::Kind::Reply && IsConnected();
}

// A server that goes away in the middle of a transfer says nothing about it: the text says when.
bool TFTPSession::runTransfer(Transfer& transfer) {
    if (!IsConnected())
        return fail(TFTPError::Kind::Socket, kNotConnected);
    if (moveFile(transfer))
        return true;
    // Closed errors get a text that says the close happened mid-transfer.
    if (m_error.ErrorKind == TFTPError::Kind::Closed)
        m_error.Text = QStringLiteral("The server closed the connection during the transfer.");
    return false;
}

bool TFTPSession::moveFile(Transfer& transfer) {
    // Active mode is tried first unless passive mode is already in force.
    if (!m_passiveNow) {
        const Attempt attempt = transferActive(transfer);
        if (attempt != Attempt::TurnPassive)
            return attempt == Attempt::Done;
        // Active mode failed before any byte moved: the same command once more, passive from now on.
        m_passiveNow = true;
        m_error = {};
    }
    return transferPassive(transfer);
}

TFTPSession::Attempt TFTPSession::transferActive(Transfer& transfer) {
    // Only Automatic mode may fall back to passive.
    const bool mayTurn = m_dataMode == TFTPDataMode::Automatic;
    TFTPDataConnection data;
    TFTPError error;
    // Listens on the control connection's local address; the data connection can be encrypted only
    // when the control connection is.
    if (!data.listen(m_control->localAddress(), m_control->isEncrypted(), &error)) {
        failWith(error);
        return mayTurn ? Attempt::TurnPassive : Attempt::Failed;
    }
    if (!command(data.portCommand(), {200}))
        return mayTurn && refusedByServer() ? Attempt::TurnPassive : Attempt::Failed;
    if (!startTransfer(transfer)) {
        // A 425 to the transfer command means the server could not connect back, so passive may
        // work.
        const bool noConnection = refusedByServer() && m_lastReply.Code == 425;
        return mayTurn && noConnection ? Attempt::TurnPassive : Attempt::Failed;
    }

    // From here on the server owes a final reply.
    m_abortRequested = false;
    m_activeData = &data;
    // data is a local, so the pointer must be cleared on every return path.
    const auto clearActive = qScopeGuard([this] { m_activeData = nullptr; });
    TFTPWait connectWait(m_limits.DataConnectMs, m_cancelCheck);
    if (!data.accept(connectWait, &error)) {
        // The server never connected back; when ABOR brings the reply stream back in order, the
        // same command is tried again in passive mode.
        if (mayTurn && error.ErrorKind == TFTPError::Kind::Timeout && callOffTransfer())
            return Attempt::TurnPassive;
        failWith(error);
        dropTransfer(transfer);
        return Attempt::Failed;
    }
    return moveData(data, transfer) ? Attempt::Done : Attempt::Failed;
}

bool TFTPSession::transferPassive(Transfer& transfer) {
    const std::optional<quint16> port = passivePort();
    if (!port)
        return false;
    TFTPDataConnection data;
    TFTPWait connectWait(m_limits.DataConnectMs, m_cancelCheck);
    TFTPError error;
    // Connects to the control connection's peer, never to an address taken from the reply.
    if (!data.connectTo(m_control->peerAddress(), *port, m_control->isEncrypted(), connectWait, &error))
        return failWith(error);
    if (!startTransfer(transfer))
        return false;
    m_abortRequested = false;
    m_activeData = &data;
    const auto clearActive = qScopeGuard([this] { m_activeData = nullptr; });
    return moveData(data, transfer);
}

// EPSV, or PASV once EPSV was refused in this connection. Only the port is taken from the reply.
std::optional<quint16> TFTPSession::passivePort() {
    // A refused EPSV, or a 229 without a readable port, sets m_epsvRefused and falls to PASV; a
    // broken connection gives up.
    if (!m_epsvRefused) {
        if (const std::optional<TFTPReply> reply = command(QStringLiteral("EPSV"), {229})) {
            if (const std::optional<quint16> port = TFTPPassiveReply::epsvPort(reply->text()))
                return port;
        } else if (!refusedByServer()) {
            return std::nullopt;
        }
        m_epsvRefused = true;
    }
    const std::optional<TFTPReply> reply = command(QStringLiteral("PASV"), {227});
    if (!reply)
        return std::nullopt;
    // Clears the Reply error that a refused EPSV left behind.
    m_error = {};
    const std::optional<quint16> port = TFTPPassiveReply::pasvPort(reply->text());
    if (!port)
        fail(TFTPError::Kind::Reply, reply->text());
    return port;
}

bool TFTPSession::startTransfer(const Transfer& transfer) {
    // A download also accepts 154; a store accepts only 125 and 150.
    return transfer.direction == Direction::Receive ? command(transfer.command, {125, 150, 154}).has_value()
                                                    : command(transfer.command, {125, 150}).has_value();
}

// The server promised a data connection and never opened it: ABOR, then the replies that end the
// transfer command, the last of them 225 or 226. Anything else leaves the reply stream in doubt.
bool TFTPSession::callOffTransfer() {
    const std::initializer_list<int> ending = {225, 226, 425, 426, 451};
    std::optional<TFTPReply> reply = command(QStringLiteral("ABOR"), ending);
    // Reads the reply to ABOR and at most two more, stopping at 225 or 226.
    for (int more = 0; reply && reply->Code != 225 && reply->Code != 226 && more < 2; ++more)
        reply = readReply(ending);
    if (reply && (reply->Code == 225 || reply->Code == 226)) {
        m_error = {};
        return true;
    }
    return false;
}

// With the data connection open and the server's preliminary reply read: encrypts the connection
// when the control connection is, moves the bytes and reads the final reply.
bool TFTPSession::moveData(TFTPDataConnection& data, Transfer& transfer) {
    TFTPError error;
    bool moved = true;
    if (m_control->isEncrypted()) {
        TFTPWait wait(m_limits.DataConnectMs, m_cancelCheck);
        // failWith returns false, so a failed handshake leaves moved false with the error set.
        moved = data.encrypt(m_control->sslConfiguration(), m_host, wait, &error) || failWith(error);
    }
    moved = moved && (transfer.direction == Direction::Receive ? receive(transfer) : send(transfer));
    if (!moved) {
        // On failure, reset throws away queued bytes before the reply stream is dealt with.
        data.reset();
        dropTransfer(transfer);
        return false;
    }
    // On success the data connection is closed before the final reply is read.
    data.abort();
    return readTransferEnd(transfer);
}

// A transfer that fails before its final reply was read leaves the reply stream in doubt, so the
// control connection is closed, unless the server can be heard out: after the owner's abort or cancel
// the transfer's own reply and the answer to ABOR, after a store whose data connection the server
// closed the store's reply. The owner can then still clean up (delete what a store left).
void TFTPSession::dropTransfer(const Transfer& transfer) {
    const TFTPError failure = m_error;
    // Disconnect leaves m_error untouched, but the failure is restored regardless.
    if (!IsConnected() || !heardOutAfter(transfer)) {
        Disconnect();
        m_error = failure;
    }
}

// True when the replies owed for a failed transfer came: m_error then says why it failed. Servers
// differ in how many replies an aborted transfer gets (none, or one for the transfer, and one for ABOR),
// so a NOOP marks the end: every reply before its 200 belongs to the transfer.
bool TFTPSession::heardOutAfter(const Transfer& transfer) {
    // An abort or cancel by the owner, or a store whose data connection the server closed, can be
    // heard out; any other failure returns false and the connection is dropped.
    const bool ownStop = m_abortRequested || m_error.ErrorKind == TFTPError::Kind::Cancelled;
    const bool storeBroken =
        transfer.direction == Direction::Send && m_error.ErrorKind == TFTPError::Kind::Closed;
    if (!ownStop && !storeBroken)
        return false;
    // AbortTransfer has already sent ABOR; a cancel has not.
    if (ownStop && !m_abortRequested)
        m_control->sendUnanswered(QStringLiteral("ABOR"));
    std::optional<TFTPReply> first;
    if (!hearOutUntilNoop(first))
        return false;
    // For a broken store, the server's refusing reply explains more than the generic close.
    if (storeBroken && first && first->Code >= 400)
        m_error = {TFTPError::Kind::Reply, first->text()};
    return true;
}

// Sends NOOP and reads every reply up to its 200: the replies still owed for a transfer, whose
// number differs between servers. first takes the first of them, when there was one.
bool TFTPSession::hearOutUntilNoop(std::optional<TFTPReply>& first) {
    m_control->sendUnanswered(QStringLiteral("NOOP"));
    // Gives up after four replies without NOOP's 200. Example: 426, 226, then 200 returns true,
    // with first holding the 426.
    for (int replies = 0; replies < 4; ++replies) {
        const std::optional<TFTPReply> reply = heardOut();
        if (!reply)
            return false;
        if (reply->Code == 200)
            return true;
        if (!first)
            first = reply;
    }
    return false;
}

// The next reply, whatever its code, within a short limit that a cancel does not cut.
std::optional<TFTPReply> TFTPSession::heardOut() {
    // A cancel check that never fires, so the cancel that ended the transfer does not cut the
    // hearing-out short.
    const TFTPCancelCheck uncancelled;
    TFTPWait wait(std::min(m_limits.ReplyMs, kHearingOutMs), uncancelled);
    TFTPError error;
    // Read errors are dropped; a missing reply alone tells the caller to disconnect.
    std::optional<TFTPReply> reply = m_control ? m_control->readReply(wait, &error) : std::nullopt;
    if (reply)
        m_lastReply = *reply;
    return reply;
}

bool TFTPSession::reportProgress(qint64 bytes) {
    if (m_onTransferProgress)
        m_onTransferProgress(bytes);
    // Checked after the callback, so an AbortTransfer made from inside it ends the transfer at
    // once.
    if (m_abortRequested)
        return fail(TFTPError::Kind::Aborted, kAborted);
    if (!IsConnected())
        return fail(TFTPError::Kind::Socket, kNotConnected);
    return true;
}

// A plain socket reports the server's close once; a later write overwrites that error with its own.
bool TFTPSession::dataBroken(const QTcpSocket& socket) {
    // Closed when TLS's close_notify came or the socket reports the remote close; any other error
    // keeps the socket's own text.
    const bool closed =
        m_activeData->closedByServer() || socket.error() == QAbstractSocket::RemoteHostClosedError;
    return closed ? fail(TFTPError::Kind::Closed, kClosedByServer)
                  : fail(TFTPError::Kind::Socket, socket.errorString());
}

bool TFTPSession::receive(Transfer& transfer) {
    QTcpSocket* socket = m_activeData->socket();
    TFTPWait idle(m_limits.DataIdleMs, m_cancelCheck);
    qint64 total = 0;
    TFTPError error;
    for (;;) {
        if (m_abortRequested)
            return fail(TFTPError::Kind::Aborted, kAborted);
        // Buffered data is read before the close checks, so bytes that arrived before the server's
        // close are not lost. Each block restarts the idle limit.
        if (socket->bytesAvailable() > 0) {
            const QByteArray block = socket->read(TFTPDataConnection::kBufferSize);
            total += block.size();
            if (!transfer.sink(block, &error))
                return failWith(error);
            if (!reportProgress(total))
                return false;
            idle.restart();
            continue;
        }
        // The server closing the connection is the normal end of a download.
        if (m_activeData->closedByServer())
            return true;
        if (socket->state() != QAbstractSocket::ConnectedState)
            return connectionEnded(*socket) || fail(TFTPError::Kind::Socket, socket->errorString());
        if (idle.cancelled())
            return fail(TFTPError::Kind::Cancelled, kCancelled);
        if (idle.expired())
            return failWith(idle.timedOut(kStalled));
        // Waits one slice at most, so the abort, cancel and limit checks run between waits.
        socket->waitForReadyRead(idle.nextSliceMs());
    }
}

bool TFTPSession::send(Transfer& transfer) {
    QTcpSocket* socket = m_activeData->socket();
    TFTPWait idle(m_limits.DataIdleMs, m_cancelCheck);
    qint64 total = 0;
    for (;;) {
        const QByteArray block = transfer.source->read(TFTPDataConnection::kSendBlockSize);
        // An empty read at the end of the file ends the loop; an empty read before it is a local
        // read error.
        if (block.isEmpty()) {
            if (transfer.source->atEnd())
                break;
            return fail(TFTPError::Kind::Local, transfer.source->errorString());
        }
        if (socket->write(block) != block.size())
            return dataBroken(*socket);
        // The next block is read only once this one has left the socket's buffer, so at most one
        // block waits in it.
        while (socket->bytesToWrite() > 0) {
            if (m_abortRequested)
                return fail(TFTPError::Kind::Aborted, kAborted);
            if (socket->state() != QAbstractSocket::ConnectedState)
                return dataBroken(*socket);
            if (idle.cancelled())
                return fail(TFTPError::Kind::Cancelled, kCancelled);
            if (idle.expired())
                return failWith(idle.timedOut(kStalled));
            // Only actual progress restarts the idle limit.
            if (socket->waitForBytesWritten(idle.nextSliceMs()))
                idle.restart();
        }
        total += block.size();
        if (!reportProgress(total))
            return false;
    }
    // The wait shares the idle limit; draining stops as soon as the control connection holds a
    // reply.
    if (m_activeData->finishSending(idle, [this] { return m_control && m_control->replyWaiting(); }))
        return true;
    if (idle.cancelled())
        return fail(TFTPError::Kind::Cancelled, kCancelled);
    return failWith(idle.timedOut(kStalled));
}

bool TFTPSession::readTransferEnd(Transfer& transfer) {
    // 426 and 450 are accepted here so that a broken-off transfer can still be heard out.
    const std::optional<TFTPReply> end = readReply({225, 226, 250, 426, 450});
    if (!end)
        return false;
    // A transfer the server broke off ends with 426 or 450 and, on some servers only, a 226 after it:
    // no more is waited for than what comes before the answer to a NOOP.
    if (end->Code == 426 || end->Code == 450) {
        std::optional<TFTPReply> after;
        // When the NOOP does not bring the stream back in order, the connection is dropped and the
        // break is reported as Aborted.
        if (!hearOutUntilNoop(after)) {
            Disconnect();
            return fail(TFTPError::Kind::Aborted, end->text());
        }
        // FetchFile and StoreFile turn this flag into an Aborted error.
        transfer.endedAborted = true;
        transfer.abortReply = *end;
    }
    return true;
}
