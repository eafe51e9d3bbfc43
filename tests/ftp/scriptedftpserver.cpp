/*
 * Runs a one-connection FTP server for tests: the constructor binds a loopback listener and starts
 * run() on its own thread, which accepts one client and works through the script in order. Expect
 * steps read CR LF lines through readLine, which buffers partial input and records each line; data
 * steps get a socket from connectBack, from the pending passive listener if there is one, else by
 * dialing the last PORT address. The first failing step ends the script. received() and problem()
 * share a mutex with the server thread, so tests may read them while it runs.
 */
#include "scriptedftpserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// Bounds every poll to 10 seconds, so a silent peer ends a step instead of blocking the thread.
constexpr int kWaitMs = 10000;

// True only when the descriptor became ready for the events within the bound; a timeout or poll
// error both give false.
bool waitFor(int fd, short events) {
    pollfd pfd{fd, events, 0};
    return ::poll(&pfd, 1, kWaitMs) > 0;
}

// Sets the descriptor to -1 after closing, so a second call, such as the cleanup at the end of
// run(), does nothing.
void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Listens on a free port of 127.0.0.1 and returns that port.
quint16 listenOnLoopback(int* fd) {
    *fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so bind lets the system pick a free port, and getsockname reads the chosen
    // one back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(*fd, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(*fd, 1);
    ::getsockname(*fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

}  // namespace

ScriptedFtpServer::ScriptedFtpServer(QList<Step> script) : m_script(std::move(script)) {
    // The listener is bound and listening before the constructor returns, so a client may connect
    // as soon as port() is read, even before run() polls.
    m_port = listenOnLoopback(&m_listener);
    m_thread = std::thread([this] { run(); });
}

ScriptedFtpServer::~ScriptedFtpServer() {
    // Joins the thread before closing the listener, since run() may still be polling or accepting
    // on it.
    finish();
    closeFd(m_listener);
}

void ScriptedFtpServer::finish() {
    // Joinable only once, so calling finish() again or from the destructor after a test did is
    // harmless.
    if (m_thread.joinable())
        m_thread.join();
}

QList<QByteArray> ScriptedFtpServer::received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

QString ScriptedFtpServer::problem() const {
    std::lock_guard lock(m_mutex);
    return m_problem;
}

void ScriptedFtpServer::setProblem(const QString& text) {
    std::lock_guard lock(m_mutex);
    // Only the first problem is kept; later failures usually follow from it.
    if (m_problem.isEmpty())
        m_problem = text;
}

void ScriptedFtpServer::run() {
    // Gives up after the bound when no client connects, recording why, instead of blocking in
    // accept.
    if (!waitFor(m_listener, POLLIN)) {
        setProblem(QStringLiteral("no client connected"));
        return;
    }
    m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    for (const Step& step : m_script) {
        bool ok = true;
        switch (step.action) {
            case Step::Action::Send:
                // A partial send counts as a failure, since the whole reply must be written in one
                // call.
                ok = ::send(m_client, step.bytes.constData(), size_t(step.bytes.size()), MSG_NOSIGNAL) ==
                     step.bytes.size();
                break;
            case Step::Action::Expect: {
                QByteArray line;
                ok = readLine(&line);
                // Matches only the start of the line, so an expected "STOR .vantorix-" accepts any
                // temporary name after it.
                if (ok && !line.startsWith(step.bytes)) {
                    setProblem(QStringLiteral("expected %1, got %2")
                                   .arg(QString::fromUtf8(step.bytes), QString::fromUtf8(line)));
                    ok = false;
                }
                // Keeps the argument, e.g. "127,0,0,1,195,80", for the next data step when no
                // passive listener is pending.
                if (ok && line.startsWith("PORT "))
                    m_portArgument = line.mid(5);
                break;
            }
            case Step::Action::Passive:
                ok = listenPassive(step.bytes);
                break;
            case Step::Action::SendData: {
                int data = connectBack();
                ok = data >= 0 && ::send(data, step.bytes.constData(), size_t(step.bytes.size()),
                                         MSG_NOSIGNAL) == step.bytes.size();
                closeFd(data);
                break;
            }
            case Step::Action::HoldData:
                closeFd(m_held);
                // Any connection still held from an earlier holdData is closed first; the new one
                // stays open until the script ends.
                m_held = connectBack();
                ok = m_held >= 0;
                break;
            case Step::Action::Close:
                closeFd(m_client);
                break;
            case Step::Action::WaitForClose: {
                QByteArray line;
                // Reads and records lines until the client closes, errs, or stays silent for the
                // wait bound.
                while (readLine(&line)) {
                }
                break;
            }
        }
        if (!ok)
            break;
    }
    // Closes whatever the script left open, so the client sees end of file on every connection
    // once run() returns.
    closeFd(m_held);
    closeFd(m_passiveListener);
    closeFd(m_client);
}

bool ScriptedFtpServer::listenPassive(const QByteArray& announcedAddress) {
    closeFd(m_passiveListener);
    const int port = listenOnLoopback(&m_passiveListener);
    // The 227 form splits the port into high and low bytes: port 50000 gives 195 and 80, since 195
    // × 256 + 80 = 50000.
    const QByteArray reply =
        announcedAddress.isEmpty()
            ? "229 Entering Extended Passive Mode (|||" + QByteArray::number(port) + "|)\r\n"
            : "227 Entering Passive Mode (" + announcedAddress + ',' + QByteArray::number(port / 256) + ',' +
                  QByteArray::number(port % 256) + ").\r\n";
    return ::send(m_client, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL) == reply.size();
}

int ScriptedFtpServer::acceptPassive() {
    if (!waitFor(m_passiveListener, POLLIN)) {
        setProblem(QStringLiteral("no data connection to the passive port"));
        closeFd(m_passiveListener);
        return -1;
    }
    const int fd = ::accept4(m_passiveListener, nullptr, nullptr, SOCK_CLOEXEC);
    // The passive listener takes one connection and is closed, so a later data step needs a new
    // passive step or a PORT command.
    closeFd(m_passiveListener);
    return fd;
}

bool ScriptedFtpServer::readLine(QByteArray* line) {
    for (;;) {
        // Returns a line already buffered before reading more, so several commands arriving in one
        // packet are each handled.
        const qsizetype end = m_pending.indexOf("\r\n");
        if (end >= 0) {
            *line = m_pending.left(end);
            m_pending.remove(0, end + 2);
            std::lock_guard lock(m_mutex);
            m_received << *line;
            return true;
        }
        // After a Close step m_client is -1, so reading ends at once instead of polling a closed
        // descriptor.
        if (m_client < 0 || !waitFor(m_client, POLLIN))
            return false;
        char buffer[4096];
        const ssize_t n = ::recv(m_client, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return false;
        m_pending.append(buffer, n);
    }
}

int ScriptedFtpServer::connectBack() {
    // A pending passive listener takes precedence over any earlier PORT address.
    if (m_passiveListener >= 0)
        return acceptPassive();
    const QList<QByteArray> parts = m_portArgument.split(',');
    // A PORT argument is four address bytes and two port bytes; anything else cannot be dialed.
    if (parts.size() != 6) {
        setProblem(QStringLiteral("no usable PORT argument: ") + QString::fromUtf8(m_portArgument));
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    const QByteArray host = parts[0] + '.' + parts[1] + '.' + parts[2] + '.' + parts[3];
    ::inet_pton(AF_INET, host.constData(), &address.sin_addr);
    // The last two numbers form the port as high × 256 + low, e.g. 195,80 gives 50000.
    address.sin_port = htons(quint16(parts[4].toInt() * 256 + parts[5].toInt()));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        setProblem(QStringLiteral("could not connect back to ") + QString::fromUtf8(m_portArgument));
        ::close(fd);
        return -1;
    }
    return fd;
}
