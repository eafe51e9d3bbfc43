/*
 * Makes sure a folder exists at a path, creating any missing parents, and reports whether it does.
 */
#include "core/ensurefolder.h"

#include <QDir>
#include <QFileInfo>

bool ensureFolder(const QString& path) {
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkpath(path);
}
