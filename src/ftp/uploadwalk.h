#pragma once

#include "ftp/ftpitemdata.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QSet>

#include <functional>
#include <optional>

class ImageExtensions;

// Which local entries an upload takes from a folder, and how many files it will start.
class UploadWalk {
public:
    UploadWalk(const ImageExtensions& extensions, bool includeSubfolders, std::function<bool()> stop);

    // The entries of folder in the order the file system gives them, all marked: files with an image
    // extension and, with sub-folders included, plain folders. Hidden entries (a leading dot) and
    // anything that is neither a file nor a folder are left out; a link counts as what it points to,
    // except that a linked folder is never a folder here, so no walk follows one. Collecting ends
    // early once stop() says so.
    QList<FTPItemData> collect(const QString& folder) const;
    // Marked files of entries, and the files a walk finds below their marked folders to any depth.
    int countFiles(const QList<FTPItemData>& entries) const;
    // From now on collect() keeps only the files whose runFileKey is in keys, and the folders with
    // such a file below them.
    void keepOnly(QSet<QString> keys) { m_only = std::move(keys); }
    // The local paths of the files countFiles counts, in the walk's order.
    QStringList filePaths(const QList<FTPItemData>& entries) const;

private:
    const ImageExtensions& m_extensions;
    bool m_includeSubfolders;
    std::function<bool()> m_stop;
    std::optional<QSet<QString>> m_only;

    QList<FTPItemData> collectAll(const QString& folder) const;
    bool kept(const FTPItemData& entry) const;
};
