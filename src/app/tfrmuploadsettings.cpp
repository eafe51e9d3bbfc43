#include "app/tfrmuploadsettings.h"

#include "app/certificatetrust.h"
#include "app/hostnotfound.h"
#include "app/tfrmftpdirectorychoose.h"
#include "widgets/messagebox.h"
#include "widgets/modalrunner.h"

#include <QLineEdit>

TfrmUploadSettings::TfrmUploadSettings(TFTPSettings& settings, QWidget* parent)
    : TfrmFTPSettings(QStringLiteral("Upload settings"), QStringLiteral("Upload path :"), settings,
                      &TFTPSettings::RemotePath, parent) {
    setObjectName(QStringLiteral("frmUploadSettings"));
}

void TfrmUploadSettings::Image4Click() {
    QString error;
    const std::optional<TFTPSettings> typed =
        fields().applyTo(TFTPSettings(), &TFTPSettings::RemotePath, &error);
    if (!typed) {
        MessageBox::error(this, hostNotFoundText({TFTPError::Kind::Local, error}));
        return;
    }
    browseServer(*typed);
}

// The chooser connects once it is shown, and is gone again before the user hears that it could not.
// A certificate the user now trusts connects again with a new chooser.
void TfrmUploadSettings::browseServer(const TFTPSettings& typed) {
    TfrmFTPDirectoryChoose chooser(this);
    chooser.connectTo(m_trusted ? withTrust(typed, *m_trusted) : typed, pathBox()->text());
    const int result = ModalRunner::exec(chooser);
    if (result == QDialog::Accepted)
        pathBox()->setText(chooser.folder());
    if (result != TfrmFTPDirectoryChoose::NotConnected)
        return;
    const BrowseAnswer& failure = chooser.failure();
    if (m_trusted && askToTrust(failure, *m_trusted, this)) {
        if (m_onTrusted)
            m_onTrusted();
        browseServer(typed);
        return;
    }
    MessageBox::error(this, hostNotFoundText(failure.error));
}
