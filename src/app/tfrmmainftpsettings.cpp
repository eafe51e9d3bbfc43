// The main window's FTP settings buttons.
#include "app/tfrmdownloadsettings.h"
#include "app/tfrmmain.h"
#include "app/tfrmuploadsettings.h"
#include "ftp/ftpsession.h"
#include "widgets/modalrunner.h"

#include <QLineEdit>

// Ok closes the connection of the FTP source; the list keeps its rows, and the bar offers to
// connect again.
void TfrmMain::pbDownFTPSettingsClick() {
    TfrmDownloadSettings dialog(DownloadConnection, edtDownSavePath, *FTPSession1, this);
    if (ModalRunner::exec(dialog) == QDialog::Accepted) {
        storeConnectionSettings();
        showConnected(FTPSession1->IsConnected());
    }
}

void TfrmMain::pbUpFTPSettingsClick() {
    TfrmUploadSettings dialog(UploadConnection, *FTPSession1, this);
    dialog.setTrustedCertificates(&TrustedCertificates);
    if (ModalRunner::exec(dialog) == QDialog::Accepted) {
        storeConnectionSettings();
        showConnected(FTPSession1->IsConnected());
    }
}
