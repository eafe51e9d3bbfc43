/*
 * Sorts the start paths into the folder to list, the file names to mark in it, the paths that lie
 * elsewhere and the paths that are missing. It then turns the paths that did not make it into the
 * list into the note for the status line. Each path is looked up on disk in the order given, so
 * the first existing path fixes the folder.
 */
#include "app/openrequest.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString folderOf(const QFileInfo& info) {
    return QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

// The first path that exists picks the folder; a second look at each path then sorts it.
void sortPath(OpenRequest& request, const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        request.missing << path;
        return;
    }
    if (request.folder.isEmpty())
        request.folder = folderOf(info);
    // Example: for /p/a.jpg, then the folder /q, then /p/b.jpg, the folder becomes /p, a.jpg and
    // b.jpg are marked, and /q is not shown. A folder path equal to the listed folder marks
    // nothing, and duplicate paths are added only once.
    if (folderOf(info) != request.folder && !request.notShown.contains(path))
        request.notShown << path;
    else if (!info.isDir() && !request.markedNames.contains(info.fileName()))
        request.markedNames << info.fileName();
}

QString quotedList(const QStringList& paths) {
    QStringList quoted;
    for (const QString& path : paths)
        quoted << u'"' + path + u'"';
    return quoted.join(QStringLiteral(", "));
}

}  // namespace

OpenRequest openRequestFor(const QStringList& paths) {
    OpenRequest request;
    for (const QString& path : paths)
        sortPath(request, path);
    return request;
}

QString openRequestNote(const OpenRequest& request, const QStringList& unlisted) {
    QStringList parts;
    if (!request.missing.isEmpty())
        parts << QStringLiteral("Not found: ") + quotedList(request.missing);
    if (!request.notShown.isEmpty())
        parts << QStringLiteral("Not shown, in another folder: ") + quotedList(request.notShown);
    if (!unlisted.isEmpty())
        parts << QStringLiteral("Not among the listed images: ") + quotedList(unlisted);
    // Three spaces separate the groups, since the note is shown on a single status line.
    return parts.join(QStringLiteral("   "));
}
