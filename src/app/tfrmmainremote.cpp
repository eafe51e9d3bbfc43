// The FTP source of the main window: connecting, moving through remote folders and listing them.
#include "app/tfrmmain.h"

#include "app/certificatetrust.h"
#include "app/itemlistmodel.h"
#include "app/remotepath.h"
#include "app/titemview.h"
#include "ftp/ftpsession.h"
#include "ftp/remoterows.h"
#include "widgets/messagebox.h"
#include "widgets/tpicbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

bool TfrmMain::isRemoteSource() const {
    return cbSource->currentIndex() == 1;
}

void TfrmMain::reportRefusal() {
    MessageBox::error(this, FTPSession1->errorText());
}

// The upload job ends without a word at any refusal, so an upload to a TLS server whose certificate
// nobody has trusted would fail unseen: before it starts, the user is asked as on Connect.
void TfrmMain::askToTrustUploadServer() {
    if (!UploadConnection.Tls)
        return;
    TFTPSession probe;
    probe.applySettings(withTrust(UploadConnection, TrustedCertificates));
    if (!probe.Connect() && askToTrust(probe, TrustedCertificates, this))
        storeConnectionSettings();
}

void TfrmMain::pbConnectClick() {
    const auto connect = [this] {
        FTPSession1->applySettings(withTrust(DownloadConnection, TrustedCertificates));
        return FTPSession1->Connect();
    };
    if (!FTPSession1->IsConnected() && !connect() &&
        !(askToTrust(*FTPSession1, TrustedCertificates, this) && connect()))
        MessageBox::error(this, QStringLiteral("Host not found. Operation aborted."));
    if (!FTPSession1->IsConnected())
        return;
    showConnected(true);
    if (!edtFTPPath->text().isEmpty() && !FTPSession1->EnterFolder(edtFTPPath->text())) {
        // The stored folder is gone: back to the folder the server gives at login.
        if (!FTPSession1->EnterFolder(QString())) {
            reportRefusal();
            return;
        }
        edtFTPPath->clear();
    }
    RefreshItems();
}

void TfrmMain::pbDisconnectClick() {
    if (FTPSession1->IsConnected())
        FTPSession1->Disconnect();
    ClearItems();
    UpdateStatus();
    showConnected(false);
}

void TfrmMain::showConnected(bool connected) {
    pbConnect->setVisible(!connected);
    pbDisconnect->setVisible(connected);
}

// The path box loses its last folder name before the server is asked: a refused CDUP leaves it
// shortened. The "LIST *" that follows is not shown, and many servers refuse the pattern, so its
// answer does not stop the folder from being listed.
void TfrmMain::imgFtpDirUpClick() {
    if (!FTPSession1->IsConnected())
        return;
    edtFTPPath->setText(parentRemotePath(edtFTPPath->text()));
    if (!FTPSession1->LeaveFolder()) {
        reportRefusal();
        return;
    }
    FTPSession1->ListFolder(QStringLiteral("*"));
    RefreshItems();
}

void TfrmMain::enterRemoteFolder(const ItemData& row) {
    if (!FTPSession1->IsConnected() || row.IsFile)
        return;
    if (!FTPSession1->EnterFolder(row.Name)) {
        reportRefusal();
        return;
    }
    edtFTPPath->setText(childRemotePath(edtFTPPath->text(), row.Name));
    RefreshItems();
}

// The FTP half of RefreshItems, which has emptied the list already.
void TfrmMain::ListRemoteFolder() {
    if (!FTPSession1->IsConnected())
        return;
    if (!FTPSession1->ListFolder()) {
        reportRefusal();
        UpdateStatus();
        return;
    }
    const LocalListingOptions options{cbFullListMode->isChecked(), cbIncludeSubfolder->isChecked(),
                                      CurrSetupPanel};
    m_items->append(remoteRows(FTPSession1->ListingEntries(), m_imageExtensions, options));
    UpdateStatus();
}

DownParams TfrmMain::downloadParams() const {
    DownParams p;
    p.Connection = withTrust(DownloadConnection, TrustedCertificates);
    p.OverwriteOld = DownloadConnection.OverwriteOld;
    p.IncludeSubfolders = cbIncludeSubfolder->isChecked();
    p.RemoteFolder = edtFTPPath->text();
    p.DownloadFolder = edtDownSavePath->text();
    p.Extensions = m_imageExtensions;
    return p;
}

UpParams TfrmMain::uploadParams() const {
    UpParams p;
    p.Connection = withTrust(UploadConnection, TrustedCertificates);
    p.IncludeSubfolders = cbIncludeSubfolder->isChecked();
    p.Extensions = m_imageExtensions;
    return p;
}
