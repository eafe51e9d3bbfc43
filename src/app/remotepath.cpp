#include "app/remotepath.h"

QString parentRemotePath(const QString& path) {
    for (qsizetype i = path.size() - 2; i >= 0; --i)
        if (path.at(i) == u'/')
            return path.left(i);
    return QString();
}

QString childRemotePath(const QString& path, const QString& name) {
    return path.isEmpty() || path.endsWith(u'/') ? path + name : path + u'/' + name;
}

QStringList remoteSubfolderNames(const QList<TFTPListEntry>& entries) {
    QStringList names;
    for (const TFTPListEntry& entry : entries)
        if (entry.Kind == TFTPEntryKind::Directory && entry.hasSafeLocalName())
            names << entry.Name;
    return names;
}
