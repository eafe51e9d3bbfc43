// The FTP source of the main window: connecting, moving through remote folders and listing them. The
// session works on a thread of its own; the window sends it one request at a time and takes the
// answer when it comes, showing meanwhile that it waits, and Escape or Disconnect calls it off.
#include "app/tfrmmain.h"

#include "app/certificatetrust.h"
#include "app/hostnotfound.h"
#include "app/itemlistmodel.h"
#include "app/remotebrowser.h"
#include "app/remotepath.h"
#include "app/titemview.h"
#include "ftp/ftpsession.h"
#include "ftp/remoterows.h"
#include "widgets/messagebox.h"
#include "widgets/tpicbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace {

const QString kCalledOff = QStringLiteral("The connection was closed: the command was called off.");

QString closedText(const TFTPError& error) {
    if (error.ErrorKind != TFTPError::Kind::Closed)
        return QStringLiteral("The connection was closed: %1").arg(error.Text);
    const QString text = QStringLiteral("The server closed the connection.");
    return error.Text.isEmpty() ? text : text + u' ' + error.Text;
}

}  // namespace

bool TfrmMain::isRemoteSource() const {
    return cbSource->currentIndex() == 1;
}

bool TfrmMain::remoteConnected() const {
    return m_browser->isConnected();
}

bool TfrmMain::remoteBusy() const {
    return m_browser->isBusy();
}

void TfrmMain::reportRefusal(const TFTPError& error) {
    MessageBox::error(this, error.Text);
}

// An upload to a TLS server whose certificate nobody has trusted could only fail: before it starts,
// the user is asked as on Connect. The trial connection runs off the window's thread, so that the
// window keeps painting while the server is slow.
void TfrmMain::askToTrustUploadServer() {
    if (!UploadConnection.Tls)
        return;
    RemoteBrowser probe;
    QEventLoop loop;
    BrowseAnswer answer;
    connect(&probe, &RemoteBrowser::answered, &loop, [&](const BrowseAnswer& a) {
        answer = a;
        loop.quit();
    });
    BrowseRequest request;
    request.kind = BrowseRequest::Kind::Connect;
    request.connection = withTrust(UploadConnection, TrustedCertificates);
    if (!probe.start(request))
        return;
    loop.exec();
    if (!answer.ok && askToTrust(answer, TrustedCertificates, nullptr))
        storeConnectionSettings();
}

// While the connection is made, Disconnect stands in Connect's place as the way out.
void TfrmMain::pbConnectClick() {
    if (m_browser->isConnected())
        return;
    BrowseRequest request;
    request.kind = BrowseRequest::Kind::Connect;
    request.connection = withTrust(DownloadConnection, TrustedCertificates);
    request.folder = edtFTPPath->text();
    if (!startRemote(request, QStringLiteral("Connecting to %1...").arg(DownloadConnection.Host)))
        return;
    m_pathAsked = request.folder;
    showConnected(true);
}

void TfrmMain::pbDisconnectClick() {
    if (m_browser->isBusy() && m_browser->runningKind() == BrowseRequest::Kind::Connect) {
        cancelRemote();
        return;
    }
    closeRemote();
    m_remoteNote.clear();
    ClearItems();
    UpdateStatus();
}

void TfrmMain::showConnected(bool connected) {
    pbConnect->setVisible(!connected);
    pbDisconnect->setVisible(connected);
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_browser->isBusy()) {
        cancelRemote();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The path box loses the listed folder's last name once the server has answered, whatever it said;
// the "LIST *" before the listing is not shown, and many servers refuse the pattern.
void TfrmMain::imgFtpDirUpClick() {
    if (!m_browser->isConnected())
        return;
    BrowseRequest request;
    request.kind = BrowseRequest::Kind::Up;
    request.probeBeforeListing = true;
    if (startRemote(request, QStringLiteral("Listing...")))
        m_pathAsked = parentRemotePath(listedFolder());
}

void TfrmMain::enterRemoteFolder(const ItemData& row) {
    if (!m_browser->isConnected() || row.IsFile)
        return;
    BrowseRequest request;
    request.kind = BrowseRequest::Kind::Enter;
    request.folder = row.Name;
    if (startRemote(request, QStringLiteral("Listing...")))
        m_pathAsked = childRemotePath(listedFolder(), row.Name);
}

// The typed path is taken from the login folder, as Connect takes it. Unconnected, the box only
// holds the folder of the next Connect.
void TfrmMain::edtFTPPathReturnPressed() {
    if (!m_browser->isConnected())
        return;
    BrowseRequest request;
    request.kind = BrowseRequest::Kind::GoTo;
    request.folder = edtFTPPath->text();
    if (startRemote(request, QStringLiteral("Listing...")))
        m_pathAsked = request.folder;
}

// Commands work on the folder whose rows the list holds, never on a path typed after it was listed.
QString TfrmMain::listedFolder() const {
    return m_listedFolder.value_or(edtFTPPath->text());
}

// The FTP half of RefreshItems, which has emptied the list already. A refresh asked for while another
// request runs follows its answer.
void TfrmMain::ListRemoteFolder() {
    if (!m_browser->isConnected()) {
        UpdateStatus();
        return;
    }
    if (m_browser->isBusy()) {
        m_refreshWanted = true;
        return;
    }
    BrowseRequest request;
    request.kind = BrowseRequest::Kind::List;
    startRemote(request, QStringLiteral("Listing..."));
}

bool TfrmMain::startRemote(const BrowseRequest& request, const QString& busyText) {
    if (!m_browser->start(request))
        return false;
    m_statusBeforeRequest = pnlStatus->text();
    pnlStatus->setText(busyText);
    lvItems->setCursor(Qt::BusyCursor);
    return true;
}

void TfrmMain::endRemoteBusy() {
    lvItems->unsetCursor();
    m_refreshWanted = false;
    m_sortWhenListed = false;
}

// A connection attempt called off leaves the window as it was. A command called off leaves the rows
// and the path, but not the connection: a reply may still be owed on it.
void TfrmMain::cancelRemote() {
    const bool connecting = m_browser->runningKind() == BrowseRequest::Kind::Connect;
    m_browser->cancel();
    endRemoteBusy();
    pnlStatus->setText(m_statusBeforeRequest);
    showConnected(false);
    if (!connecting)
        showConnectionClosed(kCalledOff);
}

void TfrmMain::closeRemote() {
    m_browser->close();
    endRemoteBusy();
    showConnected(false);
}

void TfrmMain::showConnectionClosed(const QString& note) {
    showConnected(false);
    m_remoteNote = note;
    UpdateStatus();
}

void TfrmMain::remoteClosedByServer(const TFTPError& error) {
    showConnectionClosed(closedText(error));
}

void TfrmMain::takeRemoteAnswer(const BrowseAnswer& answer) {
    lvItems->unsetCursor();
    const bool refresh = std::exchange(m_refreshWanted, false);
    const bool sort = std::exchange(m_sortWhenListed, false);
    m_sortWhenListed = sort && !refresh;
    if (answer.kind == BrowseRequest::Kind::Connect)
        takeConnectAnswer(answer);
    else
        takeBrowseAnswer(answer);
    m_sortWhenListed = false;
    if (refresh && m_browser->isConnected()) {
        RefreshItems();
        if (sort)
            SortItems();
    }
}

// A certificate nobody trusts is asked about; Yes is stored at once and connects again.
void TfrmMain::takeConnectAnswer(const BrowseAnswer& answer) {
    if (!answer.connected) {
        showConnected(false);
        pnlStatus->setText(m_statusBeforeRequest);
        if (askToTrust(answer, TrustedCertificates, this)) {
            storeConnectionSettings();
            pbConnectClick();
            return;
        }
        MessageBox::error(this, hostNotFoundText(answer.error));
        return;
    }
    m_remoteNote.clear();
    m_listedFolder = answer.folderGone ? QString() : m_pathAsked;
    edtFTPPath->setText(*m_listedFolder);
    showRemoteListing(answer);
}

// After a folder change the path box names the folder the list shows, also after a refused one, so
// that the box never names a folder the list does not show. A connection that closed leaves the rows
// as they were.
void TfrmMain::takeBrowseAnswer(const BrowseAnswer& answer) {
    const bool changing = answer.kind != BrowseRequest::Kind::List;
    if (changing && answer.moved && answer.connected)
        m_listedFolder = m_pathAsked;
    if (changing)
        edtFTPPath->setText(listedFolder());
    if (!answer.connected)
        showConnectionClosed(closedText(answer.error));
    else if (changing && !answer.moved)
        refuseFolderChange(answer);
    else
        showRemoteListing(answer);
}

void TfrmMain::refuseFolderChange(const BrowseAnswer& answer) {
    pnlStatus->setText(m_statusBeforeRequest);
    reportRefusal(answer.error);
}

void TfrmMain::showRemoteListing(const BrowseAnswer& answer) {
    ClearItems();
    if (!answer.listed) {
        reportRefusal(answer.error);
        UpdateStatus();
        return;
    }
    const LocalListingOptions options{cbFullListMode->isChecked(), cbIncludeSubfolder->isChecked(),
                                      CurrSetupPanel};
    m_items->append(remoteRows(answer.entries, m_imageExtensions, options));
    if (m_sortWhenListed)
        SortItems();
    UpdateStatus();
}

DownParams TfrmMain::downloadParams() const {
    DownParams p;
    p.Connection = withTrust(DownloadConnection, TrustedCertificates);
    p.OverwriteOld = DownloadConnection.OverwriteOld;
    p.IncludeSubfolders = cbIncludeSubfolder->isChecked();
    p.RemoteFolder = listedFolder();
    p.DownloadFolder = edtDownSavePath->text();
    p.Extensions = m_imageExtensions;
    return p;
}

UpParams TfrmMain::uploadParams() const {
    UpParams p;
    p.Connection = withTrust(UploadConnection, TrustedCertificates);
    p.IncludeSubfolders = cbIncludeSubfolder->isChecked();
    p.Extensions = m_imageExtensions;
    p.ThisRunFiles = m_runFiles;
    p.OnlyThisRunFiles = OnlyRunFiles;
    return p;
}
