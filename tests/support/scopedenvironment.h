#pragma once

#include <QByteArray>
#include <QString>
#include <QList>

#include <optional>

// Environment variables changed for a while: each one gets its earlier value (or its absence) back when
// the object goes, in the reverse order of the changes.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const char* name, const QByteArray& value);
    void unset(const char* name);
    // PATH holds only folder, with an xdg-open in it that finds no program for anything (exit 3).
    bool useFailingOpener(const QString& folder);

private:
    struct Earlier {
        const char* name;
        std::optional<QByteArray> value;
    };
    void remember(const char* name);

    QList<Earlier> m_earlier;
};
