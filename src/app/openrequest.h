#pragma once

#include <QString>
#include <QStringList>

// What the main window lists for the files and folders it was started with. The first path that
// exists decides the folder: itself when it is a folder, the folder it lies in when it is a file.
// The files named in that folder are the ones marked; every other existing path lies elsewhere and
// is not shown. Paths are kept as given, for the status line.
struct OpenRequest {
    QString folder;           // absolute; empty when no path exists
    QStringList markedNames;  // file names in folder; empty: the marks the listing gives
    QStringList notShown;     // existing paths outside folder
    QStringList missing;      // paths that do not exist
};

OpenRequest openRequestFor(const QStringList& paths);

// The status line's note on the paths that did not make it into the list; empty when all did.
QString openRequestNote(const OpenRequest& request, const QStringList& unlisted);
