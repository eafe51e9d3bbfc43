/*
 * Builds the item rows of one local folder. It iterates the folder's entries, filters them by
 * image extension and folder kind, and fills each row's name, path, extension, mark, packed time
 * and size. packedFileTime packs a local date and time into the 32-bit form used for Stamp.
 */
#include "core/locallisting.h"

#include "core/imageextensions.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>

namespace {

QString joinPath(const QString& folder, const QString& name) {
    // The folder as the tree gives it, a separator and the name: "/" + "/" + name keeps its doubled
    // separator.
    return folder + u'/' + name;
}

ItemData rowFor(const QFileInfo& info, const QString& folder, bool isImage, bool includeSubfolders) {
    ItemData row;
    row.Name = info.fileName();
    row.FullPath = joinPath(folder, row.Name);
    row.Ext = upperExtension(row.Name);
    row.IsFile = !info.isDir();
    row.Marked = row.IsFile ? isImage : includeSubfolders;
    row.Stamp = packedFileTime(info.lastModified());
    // Only the low 32 bits of the size are kept, read as signed: a 5 GiB file (5368709120 bytes)
    // stores 1073741824.
    row.Size = row.IsFile ? qint32(quint32(quint64(info.size()) & 0xffffffffu)) : 0;
    return row;
}

}  // namespace

QList<ItemData> listLocalFolder(const QString& folder, const ImageExtensions& extensions,
                                const LocalListingOptions& options) {
    QList<ItemData> rows;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const bool isImage =
            isImageExtension(extensions, options.currSetupPanel, upperExtension(info.fileName()));
        // Linked folders are not plain folders, so, like files that are not images, they appear
        // only with showAllFiles.
        const bool plainFolder = info.isDir() && !info.isSymLink();
        if (!isImage && !plainFolder && !options.showAllFiles)
            continue;
        rows << rowFor(info, folder, isImage, options.includeSubfolders);
    }
    return rows;
}

qint32 packedFileTime(const QDateTime& localTime) {
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    // Seconds are halved, so 14:05:08 and 14:05:09 pack alike.
    const quint32 packed = quint32(d.year() - 1980) << 25 | quint32(d.month()) << 21 |
                           quint32(d.day()) << 16 | quint32(t.hour()) << 11 | quint32(t.minute()) << 5 |
                           quint32(t.second() / 2);
    return qint32(packed);
}
