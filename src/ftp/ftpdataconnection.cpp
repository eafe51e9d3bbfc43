#include "ftp/ftpdataconnection.h"

#include <QTcpSocket>

namespace {

QHostAddress plainAddress(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

}  // namespace

TFTPDataConnection::TFTPDataConnection() = default;

TFTPDataConnection::~TFTPDataConnection() {
    abort();
}

bool TFTPDataConnection::listen(const QHostAddress& localAddress, TFTPError* error) {
    // A control connection over IPv4 may show its address in IPv6-mapped form.
    m_address = plainAddress(localAddress);
    m_server.setListenBacklogSize(15);
    if (!m_server.listen(m_address, 0)) {
        *error = {TFTPError::Kind::Socket, m_server.errorString()};
        return false;
    }
    return true;
}

QString TFTPDataConnection::portCommand() const {
    const quint16 port = m_server.serverPort();
    if (m_address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 a = m_address.toIPv4Address();
        return QStringLiteral("PORT %1,%2,%3,%4,%5,%6")
            .arg((a >> 24) & 0xff)
            .arg((a >> 16) & 0xff)
            .arg((a >> 8) & 0xff)
            .arg(a & 0xff)
            .arg(port / 256)
            .arg(port % 256);
    }
    QHostAddress bare = m_address;
    bare.setScopeId(QString());
    return QStringLiteral("EPRT |2|%1|%2|").arg(bare.toString()).arg(port);
}

bool TFTPDataConnection::accept(TFTPWait& wait, TFTPError* error) {
    while (!m_server.hasPendingConnections()) {
        if (wait.cancelled()) {
            *error = {TFTPError::Kind::Cancelled, QStringLiteral("Operation cancelled.")};
            return false;
        }
        if (wait.expired()) {
            *error = {TFTPError::Kind::Timeout,
                      QStringLiteral("The server did not open the data connection.")};
            return false;
        }
        m_server.waitForNewConnection(wait.nextSliceMs());
    }
    m_socket.reset(m_server.nextPendingConnection());
    m_socket->setParent(nullptr);
    m_server.close();
    m_socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kBufferSize);
    m_socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kBufferSize);
    return true;
}

void TFTPDataConnection::abort() {
    m_server.close();
    if (m_socket)
        m_socket->abort();
}
