#pragma once

#include "ftp/ftperror.h"
#include "ftp/ftpwait.h"

#include <QList>
#include <QSslConfiguration>
#include <QString>

class QSslCertificate;
class QSslSocket;

// TLS for the control and data connections. Certificates are not checked during the handshake:
// the session checks the control connection's chain afterwards, against the system's trust store
// and the fingerprints the user trusts, before anything else is sent.
class TFTPTls {
public:
    // The client configuration of a control connection: the system's defaults, the session kept
    // so that data connections can resume it (servers may insist on that).
    static QSslConfiguration controlConfiguration();
    // Runs the client side of the handshake on a connected socket.
    static bool handshake(QSslSocket& socket, const QSslConfiguration& configuration, const QString& peerName,
                          TFTPWait& wait, TFTPError* error);
    // Empty when the chain is valid for host by the system's trust store; otherwise why not.
    static QString chainProblem(const QList<QSslCertificate>& chain, const QString& host);

    // SHA-256 of the certificate as upper-case hex pairs joined by colons.
    static QString fingerprint(const QSslCertificate& certificate);
    // The 64 hex digits of a SHA-256 fingerprint in lower case, whatever separators or case it was
    // written with; empty when the text is not one.
    static QString normalizedFingerprint(const QString& text);
};
