#include "app/certificatetrust.h"

#include "ftp/ftpsession.h"
#include "widgets/messagebox.h"

TFTPSettings withTrust(TFTPSettings connection, const TFTPTrustedCertificates& trusted) {
    connection.TrustedFingerprints = trusted.forHost(connection.Host);
    return connection;
}

bool askToTrust(const TFTPSession& session, TFTPTrustedCertificates& trusted, QWidget* parent) {
    if (session.error().ErrorKind != TFTPError::Kind::Untrusted || session.serverFingerprint().isEmpty())
        return false;
    const QString question = QStringLiteral("Trust this certificate?\n\nHost: %1\nSHA-256 fingerprint:\n%2")
                                 .arg(session.host(), session.serverFingerprint());
    if (MessageBox::show(parent, QMessageBox::Question, QStringLiteral("Confirm"), question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    trusted.trust(session.host(), session.serverFingerprint());
    return true;
}
