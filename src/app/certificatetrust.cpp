#include "app/certificatetrust.h"

#include "ftp/ftpsession.h"
#include "widgets/messagebox.h"

TFTPSettings withTrust(TFTPSettings connection, const TFTPTrustedCertificates& trusted) {
    connection.TrustedFingerprints = trusted.forHost(connection.Host);
    return connection;
}

bool askToTrust(const TFTPSession& session, TFTPTrustedCertificates& trusted, QWidget* parent) {
    return askToTrust(session.error(), session.host(), session.serverFingerprint(), trusted, parent);
}

bool askToTrust(const TFTPError& error, const QString& host, const QString& fingerprint,
                TFTPTrustedCertificates& trusted, QWidget* parent) {
    if (error.ErrorKind != TFTPError::Kind::Untrusted || fingerprint.isEmpty())
        return false;
    const QString question = QStringLiteral("Trust this certificate?\n\nHost: %1\nSHA-256 fingerprint:\n%2")
                                 .arg(host, fingerprint);
    if (MessageBox::show(parent, QMessageBox::Question, QStringLiteral("Confirm"), question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    trusted.trust(host, fingerprint);
    return true;
}
