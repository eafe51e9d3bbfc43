/*
 * Keeps a listing's names both exactly and by their case-folded form. assign() replaces both sets,
 * and find() tries the exact spelling first.
 */
#include "ftp/remotenameset.h"

void RemoteNameSet::assign(const QList<TFTPListEntry>& entries) {
    m_names.clear();
    m_byFoldedName.clear();
    for (const TFTPListEntry& entry : entries) {
        m_names.insert(entry.Name);
        const QString folded = entry.Name.toCaseFolded();
        // The first listed spelling wins for a folded key. With "A.jpg" listed before "a.JPG",
        // find("a.jpg") gives "A.jpg".
        if (!m_byFoldedName.contains(folded))
            m_byFoldedName.insert(folded, entry.Name);
    }
}

std::optional<QString> RemoteNameSet::find(const QString& name) const {
    if (m_names.contains(name))
        return name;
    const auto it = m_byFoldedName.constFind(name.toCaseFolded());
    if (it == m_byFoldedName.cend())
        return std::nullopt;
    return *it;
}
