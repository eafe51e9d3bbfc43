#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A real FTP server run for a test: started on a free port of a loopback address, stopped by
// its process id when the object goes.
class FtpServerProcess {
public:
    ~FtpServerProcess();

    // pyftpdlib serving root with write access for one user. With logCommands, its log holds every
    // command received, as "<- COMMAND argument".
    bool startPyftpdlib(const QString& root, const QString& user, const QString& password,
                        const QString& address = QStringLiteral("127.0.0.1"), bool logCommands = false);
    // The same server with what its command line lacks: "PORT" and "EPRT" refused, or TLS required on
    // the control and data connections with the certificate and key in certificatePath (a self-signed
    // one for 127.0.0.1 is made there when the file is missing), or "421" and the control connection
    // closed after idleTimeoutSeconds without a command, or data connections read a few kilobytes at a
    // time (slowReader). With logCommands, its log holds every command received.
    struct PyftpdlibExtras {
        bool refuseActive = false;
        QString certificatePath;
        bool logCommands = false;
        int idleTimeoutSeconds = 0;
        bool slowReader = false;
        bool refuseNames = false;  // "553 File name not allowed." for STOR, RNTO and MKD of a name with a
                                   // blank or a letter outside ASCII, as some hosting servers answer
    };
    bool startPyftpdlib(const QString& root, const QString& user, const QString& password,
                        const PyftpdlibExtras& extras);
    // vsftpd serving root to anonymous users; writes go to root/pub, which the server owns.
    bool startVsftpd(const QString& root, const QString& configDir);
    // The same with TLS required for logins and data, the certificate and key in certificatePath,
    // passive mode allowed and the TLS session of the control connection demanded on data connections.
    bool startVsftpdTls(const QString& root, const QString& configDir, const QString& certificatePath);
    void stop();
    // Kills the server and the processes it runs for its connections (vsftpd has one per session), so
    // that every client sees its connection break.
    void killWithSessions();
    // Kills only the processes vsftpd runs for its connections: their clients see them break, and the
    // server takes new ones.
    void killSessions();
    // Starts the server stopped before once more, on the same port.
    bool restart();

    quint16 port() const { return m_port; }
    QString address() const { return m_address; }
    // Everything the server has written so far; waits up to quietMs for more while it keeps coming.
    QString log(int quietMs = 0);
    // Waits (at most timeoutMs) until what the server has written holds text.
    bool waitForLog(const QString& text, int timeoutMs = 5000);

    static quint16 freePort(const QString& address);
    // Writes a new self-signed certificate for 127.0.0.1 and its key to path, both in PEM.
    static bool makeCertificate(const QString& path);

private:
    bool start(const QString& program, const QStringList& arguments);
    bool waitUntilListening();
    bool startVsftpdWith(const QString& root, const QString& configDir, const QString& extraConfig);

    QProcess m_process;
    QString m_program;
    QStringList m_arguments;
    QString m_address;
    quint16 m_port = 0;
    QString m_output;
};
