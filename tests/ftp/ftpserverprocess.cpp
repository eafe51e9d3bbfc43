/*
 * Runs a real FTP server as a child process for tests: pyftpdlib directly, the build's test server
 * script with optional behaviours, or vsftpd from a generated configuration. Each start path takes
 * a port found free on its address, launches through start, and waits until a TCP connect
 * succeeds. Program and arguments are kept so restart and the session kills can reuse or match
 * them, and merged output collects into a log text that only grows.
 */
#include "ftpserverprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <sys/types.h>
#include <csignal>

// A still-running server is killed when the object goes, so none outlives its test.
FtpServerProcess::~FtpServerProcess() {
    stop();
}

quint16 FtpServerProcess::freePort(const QString& address) {
    // Listening on port 0 lets the system choose; the probe closes on return, leaving the port
    // free; 0 means no port could be had, which every start method treats as failure.
    QTcpServer probe;
    if (!probe.listen(QHostAddress(address), 0))
        return 0;
    return probe.serverPort();
}

bool FtpServerProcess::startPyftpdlib(const QString& root, const QString& user, const QString& password,
                                      const QString& address, bool logCommands) {
    m_address = address;
    m_port = freePort(address);
    // With -D pyftpdlib logs each command, which tests search for lines such as "<- USER".
    const QStringList debug = logCommands ? QStringList{QStringLiteral("-D")} : QStringList();
    return m_port != 0 &&
           start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), address,
                             QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-w"),
                             QStringLiteral("-d"), root, QStringLiteral("-u"), user, QStringLiteral("-P"),
                             password} +
                     debug);
}

bool FtpServerProcess::makeCertificate(const QString& path) {
    // Succeeds only when the script exits with 0 and the file it was asked to make exists.
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                             {QString::fromUtf8(VANTORIX_FTP_TEST_SERVER), QStringLiteral("--certificate"),
                              path, QStringLiteral("--make-certificate")}) == 0 &&
           QFile::exists(path);
}

bool FtpServerProcess::startPyftpdlib(const QString& root, const QString& user, const QString& password,
                                      const PyftpdlibExtras& extras) {
    m_address = QStringLiteral("127.0.0.1");
    m_port = freePort(m_address);
    QStringList arguments{QString::fromUtf8(VANTORIX_FTP_TEST_SERVER),
                          QStringLiteral("--address"),
                          m_address,
                          QStringLiteral("--port"),
                          QString::number(m_port),
                          QStringLiteral("--root"),
                          root,
                          QStringLiteral("--user"),
                          user,
                          QStringLiteral("--password"),
                          password};
    if (extras.logCommands) {
        arguments << QStringLiteral("--debug");
    } else {
        // Nobody reads what it writes: a full pipe would stop it.
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
    }
    // Each extra switch is passed only when asked for; otherwise the script's own behaviour
    // applies.
    if (extras.refuseActive)
        arguments << QStringLiteral("--no-active");
    if (!extras.certificatePath.isEmpty())
        arguments << QStringLiteral("--certificate") << extras.certificatePath;
    if (extras.idleTimeoutSeconds > 0)
        arguments << QStringLiteral("--idle-timeout") << QString::number(extras.idleTimeoutSeconds);
    if (extras.slowReader)
        arguments << QStringLiteral("--slow-reader");
    if (extras.refuseNames)
        arguments << QStringLiteral("--refuse-names");
    return m_port != 0 && start(QStringLiteral("/usr/bin/python3"), arguments);
}

bool FtpServerProcess::startVsftpd(const QString& root, const QString& configDir) {
    return startVsftpdWith(root, configDir, QString());
}

bool FtpServerProcess::startVsftpdTls(const QString& root, const QString& configDir,
                                      const QString& certificatePath) {
    // One file is named as both certificate and private key, so it must hold both.
    return startVsftpdWith(
        root, configDir,
        QStringLiteral("ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\n"
                       "force_anon_data_ssl=YES\nrsa_cert_file=%1\nrsa_private_key_file=%1\n"
                       "ssl_ciphers=HIGH\npasv_enable=YES\npasv_address=127.0.0.1\n")
            .arg(certificatePath));
}

bool FtpServerProcess::startVsftpdWith(const QString& root, const QString& configDir,
                                       const QString& extraConfig) {
    m_address = QStringLiteral("127.0.0.1");
    m_port = freePort(m_address);
    QDir().mkpath(root + QStringLiteral("/pub"));
    // vsftpd refuses a writable anonymous root; uploads go to a folder owned by its ftp user.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    QProcess::execute(QStringLiteral("/bin/chown"),
                      {QStringLiteral("ftp:ftp"), root + QStringLiteral("/pub")});
    // The secure_chroot_dir named in the configuration below must exist for vsftpd.
    QDir().mkpath(QStringLiteral("/var/run/vsftpd/empty"));
    // %1 takes the port, then the two-argument arg fills %2 with the root and %3 with the extra
    // lines, which come last.
    const QString config = QStringLiteral(
                               "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=%1\n"
                               "background=NO\nanonymous_enable=YES\nno_anon_password=YES\nanon_root=%2\n"
                               "local_enable=NO\nwrite_enable=YES\nanon_upload_enable=YES\n"
                               "anon_mkdir_write_enable=YES\nanon_other_write_enable=YES\nanon_umask=022\n"
                               "connect_from_port_20=NO\nseccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                               "xferlog_enable=NO\nsecure_chroot_dir=/var/run/vsftpd/empty\n%3")
                               .arg(m_port)
                               .arg(root, extraConfig);
    const QString configPath = configDir + QStringLiteral("/vsftpd.conf");
    QFile file(configPath);
    // A configuration that cannot be written fails the start before any process runs.
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
        return false;
    file.close();
    // The configuration path is vsftpd's only argument, which the session kills match on.
    return start(QStringLiteral("/usr/sbin/vsftpd"), {configPath});
}

bool FtpServerProcess::start(const QString& program, const QStringList& arguments) {
    m_program = program;
    m_arguments = arguments;
    // Both output channels go to one stream so log shows everything the server writes.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, arguments);
    // Up to 10 s to launch, then up to 15 s more to accept connections.
    if (!m_process.waitForStarted(10000))
        return false;
    return waitUntilListening();
}

bool FtpServerProcess::waitUntilListening() {
    QDeadlineTimer deadline(15000);
    // Stops at once if the server exits; each try waits up to 500 ms for a connect, with 50 ms
    // between tries.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress(m_address), m_port);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

// Uses SIGKILL, not a polite stop, so the server gets no chance to close its sessions; waits up to
// 5 s for the exit.
void FtpServerProcess::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished(5000);
}

// Only vsftpd forks: its session processes carry the configuration file, its one argument.
void FtpServerProcess::killWithSessions() {
    stop();
    // The pattern is anchored at the start of the command line: program, a space and its first
    // argument.
    if (m_program.endsWith(QStringLiteral("/vsftpd")))
        QProcess::execute(QStringLiteral("/usr/bin/pkill"),
                          {QStringLiteral("-KILL"), QStringLiteral("-f"), QStringLiteral("^") + m_program +
                                                                            u' ' + m_arguments.value(0)});
}

// The session's processes are the listener's children and theirs: all carry its command line.
void FtpServerProcess::killSessions() {
    QProcess pgrep;
    pgrep.start(QStringLiteral("/usr/bin/pgrep"),
                {QStringLiteral("-f"), QStringLiteral("^") + m_program + u' ' + m_arguments.value(0)});
    pgrep.waitForFinished(5000);
    for (const QByteArray& line : pgrep.readAllStandardOutput().split('\n')) {
        const qint64 pid = line.trimmed().toLongLong();
        // The listener itself is spared, so it keeps accepting; the empty piece after the last
        // newline parses as 0 and is skipped.
        if (pid > 0 && pid != m_process.processId())
            ::kill(pid_t(pid), SIGKILL);
    }
}

bool FtpServerProcess::restart() {
    stop();
    // The same arguments carry the same port, so clients reconnect to the address they had.
    return start(m_program, m_arguments);
}

QString FtpServerProcess::log(int quietMs) {
    // Reads until no new output has come for quietMs, appending to everything read before; callers
    // wanting only recent output take the text past an earlier size.
    while (m_process.bytesAvailable() > 0 || m_process.waitForReadyRead(quietMs))
        m_output += QString::fromLocal8Bit(m_process.readAll());
    return m_output;
}

bool FtpServerProcess::waitForLog(const QString& text, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // The text may be anywhere in the accumulated log, including output from before this call.
    while (!log().contains(text)) {
        if (deadline.hasExpired())
            return false;
        m_process.waitForReadyRead(50);
    }
    return true;
}
