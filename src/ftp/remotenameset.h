#pragma once

#include "ftp/ftplistentry.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The names of one remote folder's listing, looked up without regard to letter case.
class RemoteNameSet {
public:
    void assign(const QList<TFTPListEntry>& entries);
    // The listed name that stands for name: the same spelling when listed, else the first listed name
    // that differs from it only in letter case.
    std::optional<QString> find(const QString& name) const;
    bool contains(const QString& name) const { return m_byFoldedName.contains(name.toCaseFolded()); }

private:
    QSet<QString> m_names;
    QHash<QString, QString> m_byFoldedName;
};
