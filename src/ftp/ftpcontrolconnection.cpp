/*
 * Carries the FTP command channel over one owned socket. sendCommand writes a CR LF line and waits
 * until it has left; readReply builds one reply, single- or multi-line, from readLine, which cuts
 * lines out of m_buffer as bytes arrive. Every blocking wait runs in TFTPWait slices, so cancel
 * and the time limit are checked between them. fail records the error and, for all but Local
 * errors, aborts the socket and drops buffered bytes, so a later call finds a closed connection
 * rather than half a reply. encrypt upgrades the same socket in place through TFTPTls when it was
 * made as a QSslSocket.
 */
#include "ftp/ftpcontrolconnection.h"

#include "ftp/ftptls.h"

#include <QSslSocket>

#include <poll.h>

namespace {

const QString kClosedText = QStringLiteral("Connection Closed Gracefully.");
// UTF-8 takes at most four bytes a character: past this many bytes no line can still be short enough.
constexpr qsizetype kMaxLineBytes = qsizetype(TFTPControlConnection::kMaxLineLength) * 4 + 2;

// An FTP reply starts with a three-digit code.
bool isReplyCode(const QString& line) {
    return line.size() >= 3 && line[0].isDigit() && line[1].isDigit() && line[2].isDigit();
}

}  // namespace

TFTPControlConnection::TFTPControlConnection(std::unique_ptr<QTcpSocket> socket)
    : m_socket(std::move(socket)) {}

TFTPControlConnection::~TFTPControlConnection() {
    close();
}

bool TFTPControlConnection::isOpen() const {
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

// abort drops unsent data at once; clearing the buffer keeps leftover reply bytes from being read
// later.
void TFTPControlConnection::close() {
    if (m_socket)
        m_socket->abort();
    m_buffer.clear();
}

QHostAddress TFTPControlConnection::localAddress() const {
    return m_socket ? m_socket->localAddress() : QHostAddress();
}

QHostAddress TFTPControlConnection::peerAddress() const {
    return m_socket ? m_socket->peerAddress() : QHostAddress();
}

bool TFTPControlConnection::encrypt(const QSslConfiguration& configuration, const QString& peerName,
                                    TFTPWait& wait, TFTPError* error) {
    if (!isOpen())
        return fail(error, TFTPError::Kind::Closed, kClosedText);
    if (!tlsSocket())
        return fail(error, TFTPError::Kind::Socket, QStringLiteral("The connection cannot be encrypted."));
    if (TFTPTls::handshake(*tlsSocket(), configuration, peerName, wait, error))
        return true;
    // After a failed handshake the stream's state is unknown, so the connection is closed.
    close();
    return false;
}

bool TFTPControlConnection::isEncrypted() const {
    return tlsSocket() && tlsSocket()->isEncrypted();
}

QList<QSslCertificate> TFTPControlConnection::peerCertificateChain() const {
    return tlsSocket() ? tlsSocket()->peerCertificateChain() : QList<QSslCertificate>();
}

QSslConfiguration TFTPControlConnection::sslConfiguration() const {
    return tlsSocket() ? tlsSocket()->sslConfiguration() : QSslConfiguration();
}

// Null for a plain socket, which every TLS accessor checks.
QSslSocket* TFTPControlConnection::tlsSocket() const {
    return qobject_cast<QSslSocket*>(m_socket.get());
}

bool TFTPControlConnection::replyWaiting() const {
    if (!m_buffer.isEmpty() || (m_socket && m_socket->bytesAvailable() > 0))
        return true;
    // Between two reads the reply may still be in the system's buffer, where Qt has not looked.
    pollfd readable{m_socket ? int(m_socket->socketDescriptor()) : -1, POLLIN, 0};
    return readable.fd >= 0 && ::poll(&readable, 1, 0) > 0;
}

bool TFTPControlConnection::closedByPeer(int waitMs) const {
    if (!isOpen())
        return true;
    // POLLRDHUP reports the peer's half-close without reading data; the poll waits at most waitMs.
    pollfd hangUp{int(m_socket->socketDescriptor()), POLLRDHUP, 0};
    return ::poll(&hangUp, 1, waitMs) > 0 && (hangUp.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// fail closes the connection, then the error is replaced by the wait's own timeout form.
bool TFTPControlConnection::timedOut(TFTPError* error, const TFTPWait& wait, const QString& text) {
    fail(error, TFTPError::Kind::Timeout, text);
    *error = wait.timedOut(text);
    return false;
}

bool TFTPControlConnection::fail(TFTPError* error, TFTPError::Kind kind, const QString& text) {
    *error = {kind, text};
    // A Local error means nothing reached the wire, so the connection stays usable.
    if (kind != TFTPError::Kind::Local)
        close();
    return false;
}

bool TFTPControlConnection::sendCommand(const QString& line, TFTPWait& wait, TFTPError* error) {
    // The check runs before anything is written, so a refused line leaves the channel untouched.
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) || line.contains(QChar(0)))
        return fail(error, TFTPError::Kind::Local, QStringLiteral("Command holds a line break: not sent."));
    if (!isOpen())
        return fail(error, TFTPError::Kind::Closed, kClosedText);
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // write only queues the bytes; the loop below waits until Qt has sent them all.
    if (m_socket->write(bytes) != bytes.size())
        return fail(error, TFTPError::Kind::Socket, m_socket->errorString());
    while (m_socket->bytesToWrite() > 0) {
        if (wait.cancelled())
            return fail(error, TFTPError::Kind::Cancelled, QStringLiteral("Operation cancelled."));
        if (wait.expired())
            return timedOut(error, wait, QStringLiteral("Timed out sending a command."));
        m_socket->waitForBytesWritten(wait.nextSliceMs());
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return fail(error, TFTPError::Kind::Closed, kClosedText);
    }
    return true;
}

void TFTPControlConnection::sendUnanswered(const QString& line) {
    if (!isOpen())
        return;
    // The write result is ignored; flush pushes the bytes without waiting.
    m_socket->write(line.toUtf8() + "\r\n");
    m_socket->flush();
}

std::optional<QString> TFTPControlConnection::readLine(TFTPWait& wait, TFTPError* error) {
    for (;;) {
        // The buffer may hold several lines; whatever follows the first LF stays for the next
        // call.
        m_buffer += m_socket->readAll();
        const qsizetype end = m_buffer.indexOf('\n');
        if (end >= 0) {
            QByteArray raw = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            // A bare LF is accepted as a line end as well.
            if (raw.endsWith('\r'))
                raw.chop(1);
            const QString line = QString::fromUtf8(raw);
            // The decoded length is checked, so an over-long line ends on the error path after the
            // loop.
            if (line.size() > kMaxLineLength)
                break;
            return line;
        }
        // No LF yet and more bytes than any allowed line can take: the error path.
        if (m_buffer.size() > kMaxLineBytes)
            break;
        // Checked after the buffer, so lines already received are still read when the peer has
        // closed.
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            fail(error, TFTPError::Kind::Closed, kClosedText);
            return std::nullopt;
        }
        if (wait.cancelled()) {
            fail(error, TFTPError::Kind::Cancelled, QStringLiteral("Operation cancelled."));
            return std::nullopt;
        }
        if (wait.expired()) {
            timedOut(error, wait, QStringLiteral("Timed out waiting for the server's reply."));
            return std::nullopt;
        }
        m_socket->waitForReadyRead(wait.nextSliceMs());
    }
    // Reached only through the two breaks above.
    fail(error, TFTPError::Kind::Socket,
         QStringLiteral("Reply line longer than %1 characters.").arg(kMaxLineLength));
    return std::nullopt;
}

std::optional<TFTPReply> TFTPControlConnection::readReply(TFTPWait& wait, TFTPError* error) {
    const std::optional<QString> first = readLine(wait, error);
    if (!first)
        return std::nullopt;
    if (!isReplyCode(*first)) {
        fail(error, TFTPError::Kind::Socket, QStringLiteral("Not an FTP reply: ") + first->left(80));
        return std::nullopt;
    }
    TFTPReply reply;
    // For example "230 Logged in" gives Code 230 and the line "Logged in"; mid(4) skips the code
    // and its separator.
    reply.Code = first->left(3).toInt();
    reply.Lines << first->mid(4);
    // A '-' after the code opens a multi-line reply, which ends on a line starting with the same
    // code and a space, e.g. "211-Status" up to "211 End".
    if (first->size() >= 4 && first->at(3) == QLatin1Char('-')) {
        const QString last = first->left(3) + QLatin1Char(' ');
        qsizetype length = first->size();
        for (;;) {
            const std::optional<QString> line = readLine(wait, error);
            if (!line)
                return std::nullopt;
            // length sums the characters of all lines, so kMaxReplyLength bounds the whole reply.
            length += line->size();
            if (length > kMaxReplyLength) {
                fail(error, TFTPError::Kind::Socket,
                     QStringLiteral("Reply longer than %1 characters.").arg(kMaxReplyLength));
                return std::nullopt;
            }
            reply.Lines << line->mid(4);
            // A line shorter than four characters also ends the reply.
            if (line->size() < 4 || line->left(4).compare(last, Qt::CaseInsensitive) == 0)
                break;
        }
    }
    return reply;
}
