// The main window's FTP settings buttons.
#include "app/remotebrowser.h"
#include "app/tfrmdownloadsettings.h"
#include "app/tfrmmain.h"
#include "app/tfrmuploadsettings.h"
#include "widgets/modalrunner.h"

#include <QLineEdit>

namespace {

const QString kClosedForSettings =
    QStringLiteral("The connection was closed: the FTP settings were confirmed.");

}  // namespace

// Ok closes the connection of the FTP source; the list keeps its rows, and the bar offers to
// connect again.
void TfrmMain::pbDownFTPSettingsClick() {
    TfrmDownloadSettings dialog(DownloadConnection, edtDownSavePath, OnlyRunFiles, this);
    if (ModalRunner::exec(dialog) == QDialog::Accepted)
        settingsConfirmed();
}

// A certificate trusted while browsing is stored at once, whatever the dialog's end.
void TfrmMain::pbUpFTPSettingsClick() {
    TfrmUploadSettings dialog(UploadConnection, this);
    dialog.setTrustedCertificates(&TrustedCertificates, [this] { storeConnectionSettings(); });
    if (ModalRunner::exec(dialog) == QDialog::Accepted)
        settingsConfirmed();
}

void TfrmMain::settingsConfirmed() {
    storeConnectionSettings();
    if (!m_browser->isConnected() && !m_browser->isBusy())
        return;
    closeRemote();
    showConnectionClosed(kClosedForSettings);
}
