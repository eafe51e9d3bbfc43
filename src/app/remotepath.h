#pragma once

#include "ftp/ftplistentry.h"

#include <QList>
#include <QString>
#include <QStringList>

// Remote folder paths as the windows keep them: relative to the login folder, names joined by "/",
// empty for the login folder itself.

// The path one folder up: the text before the last "/" that is not the final character, or empty
// when there is none.
QString parentRemotePath(const QString& path);
// The path of the sub-folder name of path: joined by one "/", so that a path ending in one (the
// root "/") does not double it.
QString childRemotePath(const QString& path, const QString& name);
// The path that CWD takes to the folder path names from the login folder: path itself when it is
// absolute, the login folder when it is empty, else the two joined as childRemotePath joins them.
QString remotePathFromLogin(const QString& loginFolder, const QString& path);
// The names of the sub-folders of a listing, in listing order: directories only, without "." and
// "..", nor any name that would not stay one folder down when joined on.
QStringList remoteSubfolderNames(const QList<TFTPListEntry>& entries);
