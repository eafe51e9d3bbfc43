#pragma once

#include <QModelIndex>
#include <QString>

class QFileSystemModel;
class QObject;

// The folders of the computer from "/" down, for the program's folder trees. A tree that watches
// the disk shows folders appearing and vanishing while it is open.
QFileSystemModel* makeFolderModel(QObject* parent, bool watchForChanges);
// The model's row of the folder at path; invalid when the path names no folder the tree can show.
QModelIndex folderIndexFor(QFileSystemModel& model, const QString& path);
