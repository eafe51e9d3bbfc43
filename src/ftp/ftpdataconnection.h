#pragma once

#include "ftp/ftperror.h"
#include "ftp/ftpwait.h"

#include <QHostAddress>

#include <functional>
#include <memory>

class QSslConfiguration;
class QSslSocket;
class QTcpSocket;
class QTcpServer;

// One data connection, for one listing or file transfer. In active mode this side listens and the
// server connects back; in passive mode this side connects to the port the server named. Either
// way the socket may then be encrypted.
class TFTPDataConnection {
public:
    static constexpr int kBufferSize = 32768;
    // What a store hands the socket at a time: a quarter of a megabyte keeps the calls into the
    // system (and the event loop's wake-ups) per megabyte few.
    static constexpr int kSendBlockSize = 262144;

    TFTPDataConnection();
    ~TFTPDataConnection();
    TFTPDataConnection(const TFTPDataConnection&) = delete;
    TFTPDataConnection& operator=(const TFTPDataConnection&) = delete;

    // Active mode: listens on a port the system picks, on the address the control connection uses here.
    // The connection taken can be encrypted when encryptable.
    bool listen(const QHostAddress& localAddress, bool encryptable, TFTPError* error);
    // "PORT h1,h2,h3,h4,p1,p2" for IPv4, "EPRT |2|address|port|" for IPv6.
    QString portCommand() const;
    // Waits for the server's connection, takes it and stops listening.
    bool accept(TFTPWait& wait, TFTPError* error);
    bool isListening() const;

    // Passive mode: connects to the server's data port.
    bool connectTo(const QHostAddress& address, quint16 port, bool encryptable, TFTPWait& wait,
                   TFTPError* error);

    // The client side of a TLS handshake over the open connection.
    bool encrypt(const QSslConfiguration& configuration, const QString& peerName, TFTPWait& wait,
                 TFTPError* error);

    QTcpSocket* socket() const { return m_socket.get(); }
    // The server ended the connection. Under TLS its close_notify counts although the TCP connection
    // may stay open: some servers wait for this side to close it.
    bool closedByServer() const { return m_closedByServer; }
    // Ends the connection after this side sent a file so that the server gets every byte: everything
    // written is handed to the kernel, under TLS the close_notify follows, the sending side is shut
    // (the server sees the end of the stream, not a reset), and what the server still sends (session
    // tickets, its own close_notify) is read and dropped until it closes its side or replyCame says
    // its final reply is there. Closing with such bytes unread would answer them with a reset, and
    // the server would throw away what it had not read yet. False when the wait ended first.
    bool finishSending(TFTPWait& wait, const std::function<bool()>& replyCame);
    // Drops the connection at once (used to abort a transfer).
    void abort();
    // Drops it with a reset: what is still queued to send is thrown away, so that a server that reads
    // slowly (a rate limit) learns at once that the transfer is over instead of reading it all first.
    void reset();

private:
    void takeSocket(std::unique_ptr<QTcpSocket> socket);

    std::unique_ptr<QTcpServer> m_server;
    std::unique_ptr<QTcpSocket> m_socket;
    QHostAddress m_address;
    bool m_closedByServer = false;
};
