#pragma once

#include "ftp/ftperror.h"
#include "ftp/ftpreply.h"
#include "ftp/ftpwait.h"

#include <QByteArray>
#include <QHostAddress>

#include <memory>
#include <optional>

class QTcpSocket;

// The command channel: sends command lines and reads replies, line by line, blocking on the
// owning thread. Any failure that leaves the reply stream in doubt closes the connection.
class TFTPControlConnection {
public:
    static constexpr int kMaxLineLength = 16384;
    // A multi-line reply is held whole; this keeps a server from growing it without end.
    static constexpr qsizetype kMaxReplyLength = 1024 * 1024;

    explicit TFTPControlConnection(std::unique_ptr<QTcpSocket> socket);
    ~TFTPControlConnection();
    TFTPControlConnection(const TFTPControlConnection&) = delete;
    TFTPControlConnection& operator=(const TFTPControlConnection&) = delete;

    bool isOpen() const;
    void close();
    QHostAddress localAddress() const;

    // Sends line and CR LF. A line holding CR, LF or NUL is refused unsent: it would carry a
    // second command.
    bool sendCommand(const QString& line, TFTPWait& wait, TFTPError* error);
    // Sends without waiting and without reading an answer.
    void sendUnanswered(const QString& line);
    std::optional<TFTPReply> readReply(TFTPWait& wait, TFTPError* error);

private:
    std::optional<QString> readLine(TFTPWait& wait, TFTPError* error);
    bool fail(TFTPError* error, TFTPError::Kind kind, const QString& text);

    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
};
