#include "app/tfrmuploadsettings.h"

#include "app/certificatetrust.h"
#include "app/tfrmftpdirectorychoose.h"
#include "ftp/ftpsession.h"
#include "widgets/messagebox.h"
#include "widgets/modalrunner.h"

#include <QLineEdit>

TfrmUploadSettings::TfrmUploadSettings(TFTPSettings& settings, TFTPSession& mainSession, QWidget* parent)
    : TfrmFTPSettings(QStringLiteral("Upload settings"), QStringLiteral("Upload path :"), settings,
                      &TFTPSettings::RemotePath, mainSession, parent) {
    setObjectName(QStringLiteral("frmUploadSettings"));
}

void TfrmUploadSettings::Image4Click() {
    if (!browseServer())
        MessageBox::error(this, QStringLiteral("Host not found. Operation aborted."));
}

// The chooser is gone again before the user hears that it could not connect.
bool TfrmUploadSettings::browseServer() {
    TfrmFTPDirectoryChoose chooser(this);
    TFTPSession& session = chooser.session();
    session.Disconnect();
    const std::optional<TFTPSettings> typed =
        fields().applyTo(TFTPSettings(), &TFTPSettings::RemotePath, nullptr);
    if (!typed)
        return false;
    session.applySettings(m_trusted ? withTrust(*typed, *m_trusted) : *typed);
    chooser.prepare(pathBox()->text());
    bool connected = chooser.connectSession();
    if (!connected && m_trusted && askToTrust(session, *m_trusted, this)) {
        session.setTrustedFingerprints(m_trusted->forHost(typed->Host));
        connected = chooser.connectSession();
    }
    if (!connected) {
        session.Disconnect();
        return false;
    }
    if (ModalRunner::exec(chooser) == QDialog::Accepted)
        pathBox()->setText(chooser.folder());
    return true;
}
