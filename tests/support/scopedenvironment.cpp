/*
 * Records each variable's earlier value, or that it was unset, before set or unset changes it; the
 * destructor walks those records backwards to put everything back. useFailingOpener writes a shell
 * script named xdg-open that exits with 3 into folder, then makes PATH that folder alone.
 */
#include "support/scopedenvironment.h"

#include <QFile>
#include <QtGlobal>

ScopedEnvironment::~ScopedEnvironment() {
    // Going backwards matters when one name was changed twice: its first record is restored last,
    // so the value from before both changes wins.
    for (auto it = m_earlier.crbegin(); it != m_earlier.crend(); ++it) {
        if (it->value)
            qputenv(it->name, *it->value);
        else
            qunsetenv(it->name);
    }
}

void ScopedEnvironment::set(const char* name, const QByteArray& value) {
    remember(name);
    qputenv(name, value);
}

void ScopedEnvironment::unset(const char* name) {
    remember(name);
    qunsetenv(name);
}

void ScopedEnvironment::remember(const char* name) {
    std::optional<QByteArray> value;
    if (qEnvironmentVariableIsSet(name))
        value = qgetenv(name);
    m_earlier.append({name, value});
}

bool ScopedEnvironment::useFailingOpener(const QString& folder) {
    QFile opener(folder + QStringLiteral("/xdg-open"));
    if (!opener.open(QIODevice::WriteOnly) || opener.write("#!/bin/sh\nexit 3\n") < 0)
        return false;
    opener.close();
    set("PATH", QFile::encodeName(folder));
    return opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
}
