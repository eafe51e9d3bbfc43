#pragma once

#include "ftp/ftperror.h"
#include "ftp/ftpwait.h"

#include <QHostAddress>
#include <QTcpServer>

#include <memory>

class QTcpSocket;

// One active-mode data connection: this side listens, the server connects back. Lives for one
// listing or file transfer.
class TFTPDataConnection {
public:
    static constexpr int kBufferSize = 32768;

    TFTPDataConnection();
    ~TFTPDataConnection();
    TFTPDataConnection(const TFTPDataConnection&) = delete;
    TFTPDataConnection& operator=(const TFTPDataConnection&) = delete;

    // Listens on a port the system picks, on the address the control connection uses here.
    bool listen(const QHostAddress& localAddress, TFTPError* error);
    // "PORT h1,h2,h3,h4,p1,p2" for IPv4, "EPRT |2|address|port|" for IPv6.
    QString portCommand() const;
    // Waits for the server's connection, takes it and stops listening.
    bool accept(TFTPWait& wait, TFTPError* error);

    QTcpSocket* socket() const { return m_socket.get(); }
    // Drops the connection at once (used to abort a transfer).
    void abort();

private:
    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_socket;
    QHostAddress m_address;
};
