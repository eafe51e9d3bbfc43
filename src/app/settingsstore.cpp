/*
 * Keeps the program's values as text in one group of a QSettings file. At opening, it checks
 * whether an existing file really holds settings. It then writes the file back with owner-only
 * permissions. The constructor decides readability once, and readError explains that decision
 * afterwards. Reads go through storedText, which records values that are not plain text as
 * failures; every setter stores text. commit must create and restrict the file before QSettings
 * syncs into it.
 */
#include "app/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QString kGroup = QStringLiteral("Settings");
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The file may hold FTP passwords: it is created empty with owner-only rights before the first write,
// so that no other user can read it at any moment.
bool prepareFile(const QString& path) {
    QFileInfo info(path);
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    if (!info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly, kOwnerOnly))
            return false;
    }
    // Applied to an existing file as well, so one created earlier with wider rights is narrowed
    // before anything is written into it.
    return QFile::setPermissions(path, kOwnerOnly);
}

bool isSettingsLine(QStringView line) {
    // Any line holding "=" passes, whatever surrounds it; "[x" without its closing "]" does not.
    line = line.trimmed();
    return line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') || line.contains(u'=') ||
           (line.startsWith(u'[') && line.endsWith(u']'));
}

bool hasControlCharacters(QStringView text) {
    for (const QChar c : text)
        if (c < u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return true;
    return false;
}

// Whether the contents can be settings the program wrote or a user edited: text in UTF-8 whose every
// line is a section, a comment or a name with its value.
bool isSettingsText(const QByteArray& contents) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(contents);
    // A decoding error or a single control character other than tab and line ends rejects the
    // whole file before any line is looked at.
    if (decoder.hasError() || hasControlCharacters(text))
        return false;
    for (const QStringView line : QStringView(text).split(u'\n'))
        if (!isSettingsLine(line))
            return false;
    return true;
}

bool existsAsOtherThanSettings(const QString& path) {
    QFile file(path);
    // A file that cannot be opened, a missing one included, does not count as other than settings.
    return file.open(QIODevice::ReadOnly) && !isSettingsText(file.readAll());
}

}  // namespace

SettingsStore::SettingsStore()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zelvano"),
                 QStringLiteral("Zelvano")) {
    const QFileInfo file(m_settings.fileName());
    m_notSettings = existsAsOtherThanSettings(file.absoluteFilePath());
    // False on a QSettings error, on an existing but unreadable file, or on a file of other
    // contents.
    m_readable =
        m_settings.status() == QSettings::NoError && (!file.exists() || file.isReadable()) && !m_notSettings;
    // Every name read or written after this lives under [Settings].
    m_settings.beginGroup(kGroup);
}

QString SettingsStore::readError() const {
    QFile file(m_settings.fileName());
    // Checked in this order: a folder in the file's place, then foreign contents, then the
    // system's own open error.
    if (QFileInfo(file).isDir())
        return QStringLiteral("Is a directory");
    if (m_notSettings)
        return QStringLiteral("Not a settings file; the settings of this run will not be saved.");
    // When the file opens, the system gives no reason, so a fixed text stands in.
    return file.open(QIODevice::ReadOnly) ? QStringLiteral("Unreadable settings") : file.errorString();
}

std::optional<QString> SettingsStore::storedText(const QString& name) {
    if (!m_settings.contains(name))
        return std::nullopt;
    const QVariant value = m_settings.value(name);
    // A value QSettings parsed into another type, such as a list, is refused rather than
    // converted.
    if (value.typeId() != QMetaType::QString) {
        m_failures << name;
        return std::nullopt;
    }
    return value.toString();
}

int SettingsStore::integer(const QString& name, int defaultValue) {
    const std::optional<QString> stored = storedText(name);
    if (!stored)
        return defaultValue;
    bool ok = false;
    // Base 10 only: "010" reads as 10, while "0x10" or "12abc" fall back to the default.
    const int value = stored->toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool SettingsStore::boolean(const QString& name, bool defaultValue) {
    // A stored "2" reads as true; "abc" falls back to the given default.
    return integer(name, defaultValue ? 1 : 0) != 0;
}

QString SettingsStore::text(const QString& name, const QString& defaultValue) {
    return storedText(name).value_or(defaultValue);
}

void SettingsStore::setInteger(const QString& name, int value) {
    m_settings.setValue(name, QString::number(value));
}

void SettingsStore::setBoolean(const QString& name, bool value) {
    m_settings.setValue(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::setText(const QString& name, const QString& value) {
    m_settings.setValue(name, value);
}

bool SettingsStore::commit() {
    if (!prepareFile(m_settings.fileName()))
        return false;
    m_settings.sync();
    // Permissions are set again on the file as sync left it.
    return m_settings.status() == QSettings::NoError &&
           QFile::setPermissions(m_settings.fileName(), kOwnerOnly);
}
