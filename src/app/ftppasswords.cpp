#include "app/ftppasswords.h"

#include "app/mainsettings.h"
#include "app/secretstore.h"
#include "app/settingsstore.h"

namespace {

struct PasswordSlot {
    const char* name;
    const char* label;  // what a keyring manager shows
    TFTPSettings MainSettings::*connection;
    QString TFTPSettings::*password;
};

constexpr PasswordSlot kSlots[] = {
    {"UpFTPPass", "Vantorix: upload password", &MainSettings::UploadConnection, &TFTPSettings::Password},
    {"UpFTPProxyPass", "Vantorix: upload proxy password", &MainSettings::UploadConnection,
     &TFTPSettings::ProxyPassword},
    {"DownFTPPass", "Vantorix: download password", &MainSettings::DownloadConnection,
     &TFTPSettings::Password},
    {"DownFTPProxyPass", "Vantorix: download proxy password", &MainSettings::DownloadConnection,
     &TFTPSettings::ProxyPassword},
};

QString nameOf(const PasswordSlot& slot) {
    return QString::fromLatin1(slot.name);
}

QString labelOf(const QString& name) {
    for (const PasswordSlot& slot : kSlots)
        if (nameOf(slot) == name)
            return QString::fromLatin1(slot.label);
    return name;
}

QString& passwordIn(MainSettings& settings, const PasswordSlot& slot) {
    return (settings.*slot.connection).*slot.password;
}

const QString& passwordIn(const MainSettings& settings, const PasswordSlot& slot) {
    return (settings.*slot.connection).*slot.password;
}

QString nameOf(bool upload, QString TFTPSettings::*password) {
    const auto connection = upload ? &MainSettings::UploadConnection : &MainSettings::DownloadConnection;
    for (const PasswordSlot& slot : kSlots)
        if (slot.connection == connection && slot.password == password)
            return nameOf(slot);
    return {};
}

}  // namespace

FtpPasswords::FtpPasswords(std::unique_ptr<SecretStore> secrets) : m_secrets(std::move(secrets)) {}

FtpPasswords::~FtpPasswords() = default;

void FtpPasswords::load(SettingsStore& file, MainSettings& settings) {
    m_movedOut = false;
    readFilePasswords(file, settings);
    for (const PasswordSlot& slot : kSlots)
        loadOne(file, nameOf(slot), passwordIn(settings, slot));
}

// A password in the file is newer than the store's: an older build or a run without a store wrote it.
// An empty one stands for no password at all and never takes an entry out of the store. A value the
// file holds in another form than text is left where it is, for the user to mend.
void FtpPasswords::loadOne(SettingsStore& file, const QString& name, QString& password) {
    if (file.failures().contains(name))
        return;
    const bool inFile = file.isReadable() && file.contains(name);
    if (inFile && !password.isEmpty()) {
        if (putInStore(name, password)) {
            file.remove(name);
            m_movedOut = true;
        } else {
            m_passwordInFile = true;
        }
    } else {
        readFromStore(name, password);
        if (inFile && !m_noStore) {
            file.remove(name);
            m_movedOut = true;
        }
    }
}

void FtpPasswords::readFromStore(const QString& name, QString& password) {
    if (m_noStore)
        return;
    const SecretStore::Reading reading = m_secrets->read(name);
    if (reading.answer == SecretStore::Answer::NoAnswer) {
        m_noStore = true;
        return;
    }
    password = reading.secret;
    m_held.insert(name, reading.secret);
}

void FtpPasswords::save(SettingsStore& file, const MainSettings& settings, const QSet<QString>& keep) {
    for (const PasswordSlot& slot : kSlots)
        if (!keep.contains(nameOf(slot)))
            saveOne(file, nameOf(slot), passwordIn(settings, slot));
}

// Without a store an empty password leaves the file: a password this run did not see may still be in
// the store, and the file must not stand in for it.
void FtpPasswords::saveOne(SettingsStore& file, const QString& name, const QString& password) {
    const auto held = m_held.constFind(name);
    if ((held != m_held.cend() && *held == password) || putInStore(name, password)) {
        file.remove(name);
        return;
    }
    if (password.isEmpty())
        file.remove(name);
    else
        file.setText(name, password);
    m_passwordInFile |= !password.isEmpty();
}

// An empty password is kept as no entry at all.
bool FtpPasswords::putInStore(const QString& name, const QString& password) {
    if (m_noStore)
        return false;
    if (!(password.isEmpty() ? m_secrets->remove(name) : m_secrets->write(name, password, labelOf(name)))) {
        m_noStore = true;
        return false;
    }
    m_held.insert(name, password);
    return true;
}

bool FtpPasswords::takeFallbackNotice() {
    if (!(m_passwordInFile || m_noStore) || m_noticeGiven)
        return false;
    m_noticeGiven = true;
    return true;
}

void readFilePasswords(SettingsStore& file, MainSettings& settings) {
    for (const PasswordSlot& slot : kSlots) {
        QString& password = passwordIn(settings, slot);
        password = file.text(nameOf(slot), password);
    }
}

bool fillStoredPasswords(SecretStore& secrets, bool upload, bool loginGiven, TFTPSettings& connection) {
    bool unanswered = false;
    const auto fill = [&secrets, upload, &unanswered](QString TFTPSettings::*field, TFTPSettings& c) {
        if (!(c.*field).isEmpty())
            return;
        const SecretStore::Reading reading = secrets.read(nameOf(upload, field));
        c.*field = reading.secret;
        unanswered |= reading.answer == SecretStore::Answer::NoAnswer;
    };
    if (!loginGiven)
        fill(&TFTPSettings::Password, connection);
    if (!connection.ProxyHost.isEmpty())
        fill(&TFTPSettings::ProxyPassword, connection);
    return unanswered;
}
