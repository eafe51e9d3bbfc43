#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

class SecretStore;
class SettingsStore;
struct MainSettings;
struct TFTPSettings;

// Where the four FTP passwords of the settings are kept: in the desktop's secret store, each under its
// settings name (UpFTPPass, UpFTPProxyPass, DownFTPPass, DownFTPProxyPass), while a store answers; in the
// settings file, as older builds kept them, while none does. An empty password is never written: in the
// file it would stand for a password the store may still hold.
class FtpPasswords {
public:
    explicit FtpPasswords(std::unique_ptr<SecretStore> secrets);
    ~FtpPasswords();

    // Takes the passwords into settings. A password the file holds moves into the secret store and
    // leaves the file once the store has confirmed it; the file must then be committed (movedOut()).
    void load(SettingsStore& file, MainSettings& settings);
    // Puts the passwords in the secret store and takes them out of the file, or writes them into the
    // file where the store does not answer (an empty one leaves it). Names in keep stay as they are.
    void save(SettingsStore& file, const MainSettings& settings, const QSet<QString>& keep = {});

    // Whether the last load took a password out of the file.
    bool movedOut() const { return m_movedOut; }
    // True once, the first time the store did not answer or a password (not an empty one) stayed in
    // or went to the file for want of a store.
    bool takeFallbackNotice();

private:
    void loadOne(SettingsStore& file, const QString& name, QString& password);
    void readFromStore(const QString& name, QString& password);
    void saveOne(SettingsStore& file, const QString& name, const QString& password);
    bool putInStore(const QString& name, const QString& password);

    std::unique_ptr<SecretStore> m_secrets;
    QHash<QString, QString> m_held;  // what the store holds, as far as this run has seen
    bool m_noStore = false;
    bool m_passwordInFile = false;
    bool m_noticeGiven = false;
    bool m_movedOut = false;
};

// The passwords the settings file holds in clear text, over those of settings.
void readFilePasswords(SettingsStore& file, MainSettings& settings);

// Fills the passwords of a stored connection that the file did not hold from the secret store: the
// login's unless loginGiven (it came from elsewhere), the proxy's only for a connection with a proxy.
// True when a password was looked for and the store did not answer.
bool fillStoredPasswords(SecretStore& secrets, bool upload, bool loginGiven, TFTPSettings& connection);
