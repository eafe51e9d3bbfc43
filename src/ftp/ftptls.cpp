/*
 * TLS helpers for the FTP control connection. The configuration lets the handshake finish whatever
 * certificate the server shows; chainProblem and the fingerprints then decide whether it is
 * accepted. handshake drives the client side in time slices until the socket is encrypted, a
 * socket error, cancellation or the time limit ends it.
 */
#include "ftp/ftptls.h"

#include <QSslCertificate>
#include <QSslSocket>

QSslConfiguration TFTPTls::controlConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // QueryPeer asks for the certificate without failing the handshake on an untrusted one.
    configuration.setPeerVerifyMode(QSslSocket::QueryPeer);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    // Passing false to the disable options keeps TLS session resumption and tickets available.
    configuration.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
    configuration.setSslOption(QSsl::SslOptionDisableSessionTickets, false);
    return configuration;
}

bool TFTPTls::handshake(QSslSocket& socket, const QSslConfiguration& configuration, const QString& peerName,
                        TFTPWait& wait, TFTPError* error) {
    socket.setSslConfiguration(configuration);
    socket.setPeerVerifyName(peerName);
    socket.startClientEncryption();
    while (!socket.isEncrypted()) {
        if (socket.state() != QAbstractSocket::ConnectedState ||
            socket.error() == QAbstractSocket::SslHandshakeFailedError) {
            *error = {TFTPError::Kind::Socket,
                      QStringLiteral("TLS handshake failed: ") + socket.errorString()};
            return false;
        }
        if (wait.cancelled()) {
            *error = {TFTPError::Kind::Cancelled, QStringLiteral("Operation cancelled.")};
            return false;
        }
        if (wait.expired()) {
            *error = wait.timedOut(QStringLiteral("Timed out in the TLS handshake."));
            return false;
        }
        // Waiting one slice at a time lets cancellation and expiry be checked between slices.
        socket.waitForEncrypted(wait.nextSliceMs());
    }
    return true;
}

QString TFTPTls::chainProblem(const QList<QSslCertificate>& chain, const QString& host) {
    if (chain.isEmpty())
        return QStringLiteral("The server sent no certificate.");
    const QList<QSslError> errors = QSslCertificate::verify(chain, host);
    // An empty result means the chain is valid for host.
    return errors.isEmpty() ? QString() : errors.first().errorString();
}

QString TFTPTls::fingerprint(const QSslCertificate& certificate) {
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

// Returns 64 lower-case hex digits, or an empty string when another character or length appears;
// "AB:CD" yields empty because only 4 digits remain.
QString TFTPTls::normalizedFingerprint(const QString& text) {
    QString hex;
    for (const QChar c : text) {
        if (c == QLatin1Char(':') || c == QLatin1Char(' '))
            continue;
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))))
            return QString();
        hex += c.toLower();
    }
    return hex.size() == 64 ? hex : QString();
}
