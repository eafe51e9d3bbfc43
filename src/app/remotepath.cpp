/*
 * Path arithmetic on remote folder paths kept as text: walking up, joining a name on, resolving
 * against the login folder, and picking sub-folder names out of a listing.
 */
#include "app/remotepath.h"

QString parentRemotePath(const QString& path) {
    // Starting at size - 2 skips a trailing slash, so "a/b/" gives "a"; "/a" finds the slash at 0
    // and gives the empty path.
    for (qsizetype i = path.size() - 2; i >= 0; --i)
        if (path.at(i) == u'/')
            return path.left(i);
    return QString();
}

QString childRemotePath(const QString& path, const QString& name) {
    return path.isEmpty() || path.endsWith(u'/') ? path + name : path + u'/' + name;
}

QString remotePathFromLogin(const QString& loginFolder, const QString& path) {
    if (path.isEmpty())
        return loginFolder;
    return path.startsWith(u'/') ? path : childRemotePath(loginFolder, path);
}

QStringList remoteSubfolderNames(const QList<TFTPListEntry>& entries) {
    QStringList names;
    for (const TFTPListEntry& entry : entries)
        if (entry.Kind == TFTPEntryKind::Directory && entry.hasSafeLocalName())
            names << entry.Name;
    return names;
}
