#pragma once

#include "ftp/ftperror.h"
#include "ftp/ftpreply.h"
#include "ftp/ftpwait.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <memory>
#include <optional>

class QSslSocket;
class QTcpSocket;

// The command channel: sends command lines and reads replies, line by line, blocking on the
// owning thread. Any failure that leaves the reply stream in doubt closes the connection.
class TFTPControlConnection {
public:
    static constexpr int kMaxLineLength = 16384;
    // A multi-line reply is held whole; this keeps a server from growing it without end.
    static constexpr qsizetype kMaxReplyLength = 1024 * 1024;

    // A socket that is no QSslSocket is never encrypted.
    explicit TFTPControlConnection(std::unique_ptr<QTcpSocket> socket);
    ~TFTPControlConnection();
    TFTPControlConnection(const TFTPControlConnection&) = delete;
    TFTPControlConnection& operator=(const TFTPControlConnection&) = delete;

    bool isOpen() const;
    void close();
    QHostAddress localAddress() const;
    QHostAddress peerAddress() const;

    // Runs the client side of a TLS handshake; replies and commands are encrypted from then on.
    bool encrypt(const QSslConfiguration& configuration, const QString& peerName, TFTPWait& wait,
                 TFTPError* error);
    bool isEncrypted() const;
    QList<QSslCertificate> peerCertificateChain() const;
    // The configuration in use, with the TLS session that data connections resume.
    QSslConfiguration sslConfiguration() const;

    // Sends line and CR LF. A line holding CR, LF or NUL is refused unsent: it would carry a
    // second command.
    bool sendCommand(const QString& line, TFTPWait& wait, TFTPError* error);
    // Sends without waiting and without reading an answer.
    void sendUnanswered(const QString& line);
    std::optional<TFTPReply> readReply(TFTPWait& wait, TFTPError* error);
    // Bytes of a reply have come and wait to be read.
    bool replyWaiting() const;
    // Whether the server has closed its side, waiting up to waitMs for it to; reads nothing.
    bool closedByPeer(int waitMs) const;

private:
    std::optional<QString> readLine(TFTPWait& wait, TFTPError* error);
    bool fail(TFTPError* error, TFTPError::Kind kind, const QString& text);
    bool timedOut(TFTPError* error, const TFTPWait& wait, const QString& text);

    QSslSocket* tlsSocket() const;

    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
};
