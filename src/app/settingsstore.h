#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

// The per-user store of the program's settings (and of FTP passwords where no secret store answers): the
// group [Settings] of Zelvano/Zelvano.conf in the user's config folder. Every value is kept as text: integers
// as decimal, booleans as "1" and "0". A store is opened for one load or one save and closed when it goes out
// of scope.
class SettingsStore {
public:
    SettingsStore();

    // False when a settings file exists but cannot be read, or holds something other than settings;
    // every value then reads as its default.
    bool isReadable() const { return m_readable; }
    QString fileName() const { return m_settings.fileName(); }
    // Why the file cannot be read, in the system's words.
    QString readError() const;

    // Absent values give the default; so does an integer text that is not a 32-bit number. A value
    // that is not stored as plain text also gives the default and is recorded as a failure.
    int integer(const QString& name, int defaultValue);
    // Read as an integer whose default is 0 or 1; any number but 0 is true.
    bool boolean(const QString& name, bool defaultValue);
    QString text(const QString& name, const QString& defaultValue);
    bool contains(const QString& name) const { return m_settings.contains(name); }
    // The names of the values that were not stored as plain text, in the order they were read.
    const QStringList& failures() const { return m_failures; }

    void setInteger(const QString& name, int value);
    void setBoolean(const QString& name, bool value);
    void setText(const QString& name, const QString& value);
    void remove(const QString& name) { m_settings.remove(name); }
    // Writes the file, readable and writable by its owner only. False when it could not be written.
    bool commit();

private:
    std::optional<QString> storedText(const QString& name);

    QSettings m_settings;
    bool m_readable = true;
    bool m_notSettings = false;
    QStringList m_failures;
};
