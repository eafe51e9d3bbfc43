/*
 * Turns a remote listing into item-list rows. remoteRows decides which entries to show, rowFor
 * fills in each row's fields, and dayStamp converts the listed time.
 */
#include "ftp/remoterows.h"

#include "core/imageextensions.h"

#include <QDateTime>

namespace {

const QDateTime kDayZero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);

ItemData rowFor(const TFTPListEntry& entry, bool isImage, bool includeSubfolders) {
    ItemData row;
    // The row shows only the last path segment; FullPath keeps the whole listed name.
    row.Name = entry.Name.section(u'/', -1);
    row.FullPath = entry.Name;
    row.Ext = upperExtension(row.Name);
    row.IsFile = entry.Kind != TFTPEntryKind::Directory;
    // Folders are marked by includeSubfolders and files by being images, so a shown non-image file
    // or link stays unmarked.
    row.Marked = row.IsFile ? isImage : includeSubfolders;
    row.Stamp = dayStamp(entry.Modified);
    // Masking and then casting keeps the low 32 bits: 5368709120 bytes gives 1073741824, and sizes
    // between 2 and 4 GiB come out negative.
    row.Size = qint32(quint32(quint64(entry.Size) & 0xffffffffu));
    row.FullSize = entry.Size;
    return row;
}

}  // namespace

double dayStamp(const QDateTime& time) {
    if (!time.isValid())
        return 0;
    // The listed wall-clock time as it stands, free of any time-zone shift.
    const QDateTime wall(time.date(), time.time(), Qt::UTC);
    // Divides by the milliseconds in a day. For example, 31 December 1899 at 12:00 gives 1.5.
    return double(kDayZero.msecsTo(wall)) / 86400000.0;
}

QList<ItemData> remoteRows(const QList<TFTPListEntry>& entries, const ImageExtensions& extensions,
                           const LocalListingOptions& options) {
    QList<ItemData> rows;
    for (const TFTPListEntry& entry : entries) {
        if (TFTPListEntry::isDotName(entry.Name))
            continue;
        const bool isFolder = entry.Kind == TFTPEntryKind::Directory;
        const bool isImage = isImageExtension(extensions, options.currSetupPanel, upperExtension(entry.Name));
        // Links are shown only with every file, but marked like files when their name is an image's.
        const bool shown = isFolder || (entry.Kind == TFTPEntryKind::File && isImage) || options.showAllFiles;
        if (!shown)
            continue;
        rows << rowFor(entry, isImage, options.includeSubfolders);
    }
    return rows;
}
