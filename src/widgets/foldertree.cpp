/*
 * Builds a model listing folders only, and finds a path's row in it after checking that the path
 * names an existing absolute folder.
 */
#include "widgets/foldertree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>

QFileSystemModel* makeFolderModel(QObject* parent, bool watchForChanges) {
    auto* model = new QFileSystemModel(parent);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model->setOption(QFileSystemModel::DontWatchForChanges, !watchForChanges);
    model->setRootPath(QStringLiteral("/"));
    return model;
}

QModelIndex folderIndexFor(QFileSystemModel& model, const QString& path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo(path).isDir())
        return {};
    // cleanPath turns "/a/b/../c/" into "/a/c", so the model is asked for the folder's plain form.
    const QModelIndex index = model.index(QDir::cleanPath(path));
    return index.isValid() && model.isDir(index) ? index : QModelIndex();
}
