#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Secret Service of the test's own: a private D-Bus session bus and GNOME Keyring on it, its keyring
// in a temporary folder, unlocked. The process's DBUS_SESSION_BUS_ADDRESS names that bus while the
// session lasts; both daemons are stopped by their process ids when it goes. A process has one session
// at most, for its whole run: the secret store's client keeps its bus, and the process ignores SIGTERM
// from the session's end on.
class KeyringSession {
public:
    KeyringSession();
    ~KeyringSession();
    KeyringSession(const KeyringSession&) = delete;
    KeyringSession& operator=(const KeyringSession&) = delete;

    // False, with why() saying what failed, when a daemon did not start or the store did not appear.
    bool isRunning() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }

private:
    bool startBus();
    bool startKeyring();
    bool storeAppeared() const;

    QTemporaryDir m_home;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    QString m_why;
};
