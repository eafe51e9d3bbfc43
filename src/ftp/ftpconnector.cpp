/*
 * Opens an outgoing TCP connection. resolve takes a literal address as is, or otherwise a DNS
 * lookup with IPv4 addresses ordered before IPv6. connect tries each address through connectTo,
 * which runs a non-blocking POSIX connect polled in slices of the caller's TFTPWait, and wraps the
 * first connected descriptor in a QSslSocket or QTcpSocket. The one wait spans all addresses, so a
 * timeout or a cancel ends the whole attempt rather than moving on to the next address.
 */
#include "ftp/ftpconnector.h"

#include "ftp/owneddescriptor.h"

#include <QHostInfo>
#include <QSslSocket>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Only ECONNREFUSED gets its own kind; every other errno is reported as a connection failure.
TFTPError connectFailure(int code) {
    const auto kind = code == ECONNREFUSED ? TFTPError::Kind::Refused : TFTPError::Kind::Connection;
    return {kind, systemError(code)};
}

// Zero-filling leaves every unset field, such as the IPv6 flow info, at 0. The returned length
// tells connect which structure was filled.
socklen_t toSockaddr(const QHostAddress& address, quint16 port, sockaddr_storage* storage) {
    std::memset(storage, 0, sizeof(*storage));
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) {
        auto* sin = reinterpret_cast<sockaddr_in*>(storage);
        sin->sin_family = AF_INET;
        sin->sin_port = htons(port);
        sin->sin_addr.s_addr = htonl(v4);
        return sizeof(sockaddr_in);
    }
    auto* sin6 = reinterpret_cast<sockaddr_in6*>(storage);
    sin6->sin6_family = AF_INET6;
    sin6->sin6_port = htons(port);
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    std::memcpy(&sin6->sin6_addr, &v6, sizeof(v6));
    // A numeric scope is taken as an interface index; otherwise the interface name is looked up,
    // and if_nametoindex yields 0 for an unknown name.
    const QString scope = address.scopeId();
    if (!scope.isEmpty()) {
        bool numeric = false;
        const uint index = scope.toUInt(&numeric);
        sin6->sin6_scope_id = numeric ? index : if_nametoindex(scope.toLocal8Bit().constData());
    }
    return sizeof(sockaddr_in6);
}

}  // namespace

std::unique_ptr<QTcpSocket> TFTPConnector::connect(const QString& host, quint16 port, bool encryptable,
                                                   TFTPWait& wait, TFTPError* error) {
    const QList<QHostAddress> addresses = resolve(host, error);
    for (const QHostAddress& address : addresses) {
        const int fd = connectTo(address, port, wait, error);
        if (fd < 0) {
            // Cancel and timeout stop at once. Any other failure tries the next address, so the
            // error left is the last address's.
            if (error->ErrorKind == TFTPError::Kind::Cancelled ||
                error->ErrorKind == TFTPError::Kind::Timeout)
                return nullptr;
            continue;
        }
        std::unique_ptr<QTcpSocket> socket =
            encryptable ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            *error = {TFTPError::Kind::Connection, socket->errorString()};
            return nullptr;
        }
        *error = {};
        return socket;
    }
    // Reached when resolution found nothing or every address failed; *error holds the reason from
    // resolve or from the last attempt.
    return nullptr;
}

QList<QHostAddress> TFTPConnector::resolve(const QString& host, TFTPError* error) {
    QHostAddress literal;
    // A literal address skips DNS.
    if (literal.setAddress(host))
        return {literal};
    // QHostInfo::fromName blocks, and the lookup is not bounded by the wait.
    const QHostInfo info = QHostInfo::fromName(host);
    QList<QHostAddress> addresses = info.addresses();
    if (info.error() != QHostInfo::NoError || addresses.isEmpty()) {
        *error = {TFTPError::Kind::Connection, info.errorString()};
        return {};
    }
    // stable_partition keeps the resolver's order within each family.
    std::stable_partition(addresses.begin(), addresses.end(), [](const QHostAddress& a) {
        return a.protocol() == QAbstractSocket::IPv4Protocol;
    });
    return addresses;
}

int TFTPConnector::connectTo(const QHostAddress& address, quint16 port, TFTPWait& wait, TFTPError* error) {
    sockaddr_storage storage;
    const socklen_t length = toSockaddr(address, port, &storage);
    // release() hands the descriptor out on success; every -1 return leaves it with fd.
    OwnedDescriptor fd(::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) {
        *error = {TFTPError::Kind::Connection, systemError(errno)};
        return -1;
    }
    // A non-blocking connect can still finish at once, for example on loopback.
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&storage), length) == 0)
        return fd.release();
    // EINPROGRESS is the normal answer of a non-blocking connect; anything else is a failure
    // already.
    if (errno != EINPROGRESS) {
        *error = connectFailure(errno);
        return -1;
    }
    for (;;) {
        if (wait.cancelled()) {
            *error = {TFTPError::Kind::Cancelled, QStringLiteral("Operation cancelled.")};
            return -1;
        }
        if (wait.expired()) {
            *error = wait.timedOut(systemError(ETIMEDOUT));
            return -1;
        }
        pollfd pfd{fd.get(), POLLOUT, 0};
        // Sleeps at most one slice, so the cancel and expiry checks run between polls.
        const int ready = ::poll(&pfd, 1, wait.nextSliceMs());
        if (ready < 0 && errno != EINTR) {
            *error = {TFTPError::Kind::Connection, systemError(errno)};
            return -1;
        }
        // An EINTR or a slice with no event just goes round again.
        if (ready <= 0)
            continue;
        // Once the socket is writable, SO_ERROR holds the connect result: 0 means connected.
        int code = 0;
        socklen_t codeLength = sizeof(code);
        ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &code, &codeLength);
        if (code != 0) {
            *error = connectFailure(code);
            return -1;
        }
        return fd.release();
    }
}
