/*
 * Brings stored trust into connections. withTrust copies the fingerprints trusted for the host
 * into a connection. askToTrust, after an Untrusted Connect, asks the user, and on Yes records the
 * shown fingerprint, so the caller's next withTrust carries it.
 */
#include "app/certificatetrust.h"

#include "widgets/messagebox.h"

TFTPSettings withTrust(TFTPSettings connection, const TFTPTrustedCertificates& trusted) {
    connection.TrustedFingerprints = trusted.forHost(connection.Host);
    return connection;
}

bool askToTrust(const BrowseAnswer& connect, TFTPTrustedCertificates& trusted, QWidget* parent) {
    // Any other failure, or one with no fingerprint shown, returns false with no dialog. No is the
    // default button, so Enter declines.
    if (connect.error.ErrorKind != TFTPError::Kind::Untrusted || connect.serverFingerprint.isEmpty())
        return false;
    const QString question = QStringLiteral("Trust this certificate?\n\nHost: %1\nSHA-256 fingerprint:\n%2")
                                 .arg(connect.host, connect.serverFingerprint);
    if (MessageBox::show(parent, QMessageBox::Question, QStringLiteral("Confirm"), question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    trusted.trust(connect.host, connect.serverFingerprint);
    return true;
}
