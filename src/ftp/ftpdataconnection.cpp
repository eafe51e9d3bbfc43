/*
 * Sets up and ends one FTP data connection. In active mode, listen opens a server on the control
 * connection's local address, portCommand tells the server where with PORT or EPRT, and accept
 * takes the first incoming connection and closes the listener. In passive mode, connectTo dials
 * out through TFTPConnector. Either way takeSocket installs the socket and notes when the server
 * closes it; encrypt runs TLS over it when it was made as a QSslSocket. finishSending, reset and
 * abort end the connection gracefully, with a reset, or at once.
 */
#include "ftp/ftpdataconnection.h"

#include "ftp/ftpconnector.h"
#include "ftp/ftptls.h"
#include "ftp/owneddescriptor.h"

#include <QSslSocket>
#include <QTcpServer>

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace {

QHostAddress plainAddress(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

// Hands out accepted connections as sockets that can be encrypted later, when encryptable.
class TlsCapableServer : public QTcpServer {
public:
    explicit TlsCapableServer(bool encryptable) : m_encryptable(encryptable) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        // The server's child until taken.
        QTcpSocket* socket = m_encryptable ? new QSslSocket(this) : new QTcpSocket(this);
        if (socket->setSocketDescriptor(descriptor))
            addPendingConnection(socket);
    }

private:
    bool m_encryptable;
};

}  // namespace

TFTPDataConnection::TFTPDataConnection() = default;

TFTPDataConnection::~TFTPDataConnection() {
    abort();
}

bool TFTPDataConnection::listen(const QHostAddress& localAddress, bool encryptable, TFTPError* error) {
    // A control connection over IPv4 may show its address in IPv6-mapped form.
    m_address = plainAddress(localAddress);
    m_server = std::make_unique<TlsCapableServer>(encryptable);
    // The backlog of 15 bounds how many connections can wait before accept.
    m_server->setListenBacklogSize(15);
    // Port 0 lets the system pick a free port, which portCommand then reads back.
    if (!m_server->listen(m_address, 0)) {
        *error = {TFTPError::Kind::Socket, m_server->errorString()};
        return false;
    }
    return true;
}

bool TFTPDataConnection::isListening() const {
    return m_server && m_server->isListening();
}

QString TFTPDataConnection::portCommand() const {
    const quint16 port = m_server ? m_server->serverPort() : 0;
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
    // EPRT carries no scope, so it is stripped; "|2|" marks an IPv6 address.
    QHostAddress bare = m_address;
    bare.setScopeId(QString());
    return QStringLiteral("EPRT |2|%1|%2|").arg(bare.toString()).arg(port);
}

bool TFTPDataConnection::accept(TFTPWait& wait, TFTPError* error) {
    while (!m_server->hasPendingConnections()) {
        if (wait.cancelled()) {
            *error = {TFTPError::Kind::Cancelled, QStringLiteral("Operation cancelled.")};
            return false;
        }
        if (wait.expired()) {
            *error = wait.timedOut(QStringLiteral("The server did not open the data connection."));
            return false;
        }
        m_server->waitForNewConnection(wait.nextSliceMs());
    }
    QTcpSocket* accepted = m_server->nextPendingConnection();
    // Detached so that the unique_ptr alone owns it and destroying the server cannot delete it.
    accepted->setParent(nullptr);
    takeSocket(std::unique_ptr<QTcpSocket>(accepted));
    // One transfer takes one connection, so the listener closes after the first.
    m_server->close();
    return true;
}

bool TFTPDataConnection::connectTo(const QHostAddress& address, quint16 port, bool encryptable,
                                   TFTPWait& wait, TFTPError* error) {
    std::unique_ptr<QTcpSocket> socket =
        TFTPConnector::connect(address.toString(), port, encryptable, wait, error);
    if (!socket) {
        // The connector's text is kept, with a prefix naming the data connection.
        error->Text = QStringLiteral("Cannot open the passive data connection: ") + error->Text;
        return false;
    }
    takeSocket(std::move(socket));
    return true;
}

void TFTPDataConnection::takeSocket(std::unique_ptr<QTcpSocket> socket) {
    m_socket = std::move(socket);
    // The socket is the lambda's context, so the handler goes away with the socket.
    QObject::connect(m_socket.get(), &QAbstractSocket::errorOccurred, m_socket.get(),
                     [this](QAbstractSocket::SocketError error) {
                         if (error == QAbstractSocket::RemoteHostClosedError)
                             m_closedByServer = true;
                     });
}

bool TFTPDataConnection::encrypt(const QSslConfiguration& configuration, const QString& peerName,
                                 TFTPWait& wait, TFTPError* error) {
    auto* tls = qobject_cast<QSslSocket*>(m_socket.get());
    if (!tls) {
        *error = {TFTPError::Kind::Socket, QStringLiteral("The data connection cannot be encrypted.")};
        return false;
    }
    return TFTPTls::handshake(*tls, configuration, peerName, wait, error);
}

bool TFTPDataConnection::finishSending(TFTPWait& wait, const std::function<bool()>& replyCame) {
    // Qt closes its descriptor as soon as its last bytes are written; this one keeps the connection
    // open until the server is done with it.
    const OwnedDescriptor kept(::dup(int(m_socket->socketDescriptor())));
    // disconnectFromHost sends what is left before closing, and the loop waits until Qt reports
    // the socket unconnected.
    m_socket->disconnectFromHost();
    while (m_socket->state() != QAbstractSocket::UnconnectedState) {
        if (wait.cancelled() || wait.expired())
            return false;
        m_socket->waitForDisconnected(wait.nextSliceMs());
    }
    if (!kept)
        return true;
    ::shutdown(kept.get(), SHUT_WR);
    char dropped[4096];
    for (;;) {
        pollfd readable{kept.get(), POLLIN, 0};
        if (::poll(&readable, 1, wait.nextSliceMs()) > 0) {
            // MSG_DONTWAIT keeps recv from blocking after poll's readiness.
            const ssize_t got = ::recv(kept.get(), dropped, sizeof dropped, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                return true;  // closed by the server, or reset once it was done
        }
        // A control reply means the server is done with the transfer, so waiting for its close can
        // stop.
        if (replyCame())
            return true;
        if (wait.cancelled() || wait.expired())
            return false;
    }
}

void TFTPDataConnection::reset() {
    if (m_socket && m_socket->socketDescriptor() != -1) {
        // Lingering on with a zero time makes the close send RST and discard any unsent data.
        const linger immediately{1, 0};
        ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
    }
    abort();
}

// Closes the listener and the socket without waiting; the destructor relies on this.
void TFTPDataConnection::abort() {
    if (m_server)
        m_server->close();
    if (m_socket)
        m_socket->abort();
}
