/*
 * Walks local folders to decide what an upload sends. collectAll reads one folder level and keeps
 * image files and, with sub-folders included, plain folders. collect filters that list by
 * keepOnly's keys, asking kept(), which recurses through folders to find any kept file. countFiles
 * and filePaths recurse over checked entries, and every walk stops early once the stop callback
 * says so.
 */
#include "ftp/uploadwalk.h"

#include "core/imageextensions.h"
#include "core/runfiles.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

bool isPlainFolder(const QFileInfo& info) {
    // A link to a folder is not plain, so entryFor marks it as a file and no walk descends into
    // it.
    return info.isDir() && !info.isSymLink();
}

FTPItemData entryFor(const QFileInfo& info, const QString& folder) {
    FTPItemData entry;
    entry.Checked = true;
    entry.Name = info.fileName();
    entry.LocalPath = folder + u'/' + entry.Name;
    entry.Ext = upperExtension(entry.Name);
    entry.IsFile = !isPlainFolder(info);
    entry.Size = entry.IsFile ? info.size() : 0;
    return entry;
}

}  // namespace

UploadWalk::UploadWalk(const ImageExtensions& extensions, bool includeSubfolders, std::function<bool()> stop)
    : m_extensions(extensions), m_includeSubfolders(includeSubfolders), m_stop(std::move(stop)) {}

QList<FTPItemData> UploadWalk::collect(const QString& folder) const {
    QList<FTPItemData> entries = collectAll(folder);
    if (m_only)
        entries.removeIf([this](const FTPItemData& entry) { return !kept(entry); });
    return entries;
}

bool UploadWalk::kept(const FTPItemData& entry) const {
    // A folder is kept when any entry below it is kept, to any depth; the disk is read again for
    // each folder checked.
    if (entry.IsFile)
        return m_only->contains(runFileKey(entry.LocalPath));
    const QList<FTPItemData> below = collectAll(entry.LocalPath);
    return std::any_of(below.cbegin(), below.cend(), [this](const FTPItemData& e) { return kept(e); });
}

QList<FTPItemData> UploadWalk::collectAll(const QString& folder) const {
    QList<FTPItemData> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext() && !m_stop()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // isFile() and isDir() follow links, so a broken link, a device or a socket is skipped.
        if (info.fileName().startsWith(u'.') || !(info.isFile() || info.isDir()))
            continue;
        if (m_extensions.contains(upperExtension(info.fileName())) ||
            (m_includeSubfolders && isPlainFolder(info)))
            entries << entryFor(info, folder);
    }
    return entries;
}

int UploadWalk::countFiles(const QList<FTPItemData>& entries) const {
    int files = 0;
    for (const FTPItemData& entry : entries) {
        if (m_stop())
            break;
        if (entry.Checked)
            files += entry.IsFile ? 1 : countFiles(collect(entry.LocalPath));
    }
    return files;
}

QStringList UploadWalk::filePaths(const QList<FTPItemData>& entries) const {
    QStringList paths;
    for (const FTPItemData& entry : entries) {
        if (m_stop())
            break;
        if (entry.Checked)
            paths << (entry.IsFile ? QStringList{entry.LocalPath} : filePaths(collectAll(entry.LocalPath)));
    }
    return paths;
}
