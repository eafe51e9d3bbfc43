/*
 * Starts a private session bus, then a keyring daemon given that bus's address, then polls the bus
 * until the secret service name has an owner. The first failure leaves its reason in m_why, and
 * only with no reason is the process pointed at the new bus. The destructor stops the keyring
 * before the bus.
 */
#include "support/keyringsession.h"

#include <QDeadlineTimer>
#include <QThread>

#include <csignal>

namespace {

// Asks the process to end and kills it if it has not ended after five seconds; a process that
// never started or has already ended is left alone.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

}  // namespace

KeyringSession::KeyringSession() {
    // The chain stops at the first failing step; the two starters write their own reasons, so only
    // a store that never appeared is described here.
    if (!m_home.isValid())
        m_why = QStringLiteral("no temporary folder");
    else if (startBus() && startKeyring() && !storeAppeared())
        m_why = QStringLiteral("the keyring did not appear on bus %1: %2")
                    .arg(m_address, QString::fromUtf8(m_keyring.readAllStandardError()));
    if (isRunning())
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

// GLib ends a process whose session bus goes away with SIGTERM: once the session is over, the bus's
// end is not the test's.
KeyringSession::~KeyringSession() {
    stop(m_keyring);
    std::signal(SIGTERM, SIG_IGN);
    stop(m_bus);
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool KeyringSession::startBus() {
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
    // --print-address=1 makes the daemon write its address on standard output, so the first line
    // is the address; a daemon that does not start, or writes nothing within five seconds, leaves
    // m_address empty.
    if (m_bus.waitForStarted(5000) && m_bus.waitForReadyRead(5000))
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    if (m_address.isEmpty())
        m_why = QStringLiteral("dbus-daemon did not start: ") + m_bus.errorString();
    return !m_address.isEmpty();
}

// The keyring's password comes on standard input; the keyring files go below the session's home.
bool KeyringSession::startKeyring() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    m_keyring.setProcessEnvironment(environment);
    m_keyring.start(
        QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted(5000)) {
        m_why = QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
        return false;
    }
    m_keyring.write("keyring password");
    m_keyring.waitForBytesWritten(5000);
    // Closing standard input ends the password, so the daemon does not wait for more input.
    m_keyring.closeWriteChannel();
    return true;
}

bool KeyringSession::storeAppeared() const {
    const QStringList ask{QStringLiteral("--bus=") + m_address,
                          QStringLiteral("--print-reply"),
                          QStringLiteral("--dest=org.freedesktop.DBus"),
                          QStringLiteral("/org/freedesktop/DBus"),
                          QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                          QStringLiteral("string:org.freedesktop.secrets")};
    // Asks every 20 ms, for up to ten seconds, whether any connection owns the secret service
    // name; the deadline is checked only between attempts, so one slow dbus-send can run up to
    // five seconds past it.
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(20)) {
        QProcess send;
        send.start(QStringLiteral("dbus-send"), ask);
        if (send.waitForFinished(5000) && send.readAllStandardOutput().contains("boolean true"))
            return true;
    }
    return false;
}
