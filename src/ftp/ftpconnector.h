#pragma once

#include "ftp/ftperror.h"
#include "ftp/ftpwait.h"

#include <QHostAddress>
#include <QString>

#include <memory>

class QTcpSocket;

// Opens the control connection, or a passive data connection, as a socket that can be encrypted later
// when encryptable (a QSslSocket; a plain one otherwise, which spares a plain session the setting up of
// the TLS library). Host
// names resolve to their IPv4 addresses first, then IPv6; each address is tried in turn within one time
// limit. The connect itself runs on a non-blocking socket polled in slices, so the owner's cancel check can
// cut it short.
class TFTPConnector {
public:
    static std::unique_ptr<QTcpSocket> connect(const QString& host, quint16 port, bool encryptable,
                                               TFTPWait& wait, TFTPError* error);

private:
    static QList<QHostAddress> resolve(const QString& host, TFTPError* error);
    // Returns a connected descriptor, or -1 with error set.
    static int connectTo(const QHostAddress& address, quint16 port, TFTPWait& wait, TFTPError* error);
};
