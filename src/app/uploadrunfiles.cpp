/*
 * Finds, through the upload walk, the files that marked rows stand for, and checks them against a
 * set of run-file keys. It also counts how the files sent and not sent fall, including files left
 * out of the sending.
 */
#include "app/uploadrunfiles.h"

#include "ftp/uploadwalk.h"

#include <algorithm>

namespace {

QStringList filesOf(const QList<ItemData>& rows, const UploadWalk& walk) {
    QList<FTPItemData> entries;
    for (const ItemData& row : rows)
        entries << FTPItemData{row.Marked, row.Name, row.FullPath, row.Ext, row.IsFile, 0};
    return walk.filePaths(entries);
}

bool holdsRunFile(const ItemData& row, const UploadWalk& walk, const QSet<QString>& runFiles) {
    // The copy is marked so the walk includes its files whatever the row's own mark.
    ItemData marked = row;
    marked.Marked = true;
    const QStringList files = filesOf({marked}, walk);
    return std::any_of(files.cbegin(), files.cend(),
                       [&](const QString& path) { return runFiles.contains(runFileKey(path)); });
}

}  // namespace

QList<ItemData> markRunFileRows(const QList<ItemData>& rows, const UploadWalk& walk,
                                const QSet<QString>& runFiles) {
    QList<ItemData> result = rows;
    for (ItemData& row : result)
        row.Marked = row.Marked && holdsRunFile(row, walk, runFiles);
    return result;
}

RunFileCounts countUploadRunFiles(const QList<ItemData>& all, const QList<ItemData>& sent,
                                  const UploadWalk& walk, const QSet<QString>& runFiles, bool onlyThisRun) {
    RunFileTally tally(runFiles, onlyThisRun);
    const QStringList sentFiles = filesOf(sent, walk);
    for (const QString& path : sentFiles)
        tally.take(path);
    RunFileCounts counts = tally.counts();
    // Files of all rows beyond those sent count as left out. For example, 10 files in all and 7
    // sent adds 3, and a negative difference adds 0.
    counts.leftOut += std::max(0, int(filesOf(all, walk).size() - sentFiles.size()));
    return counts;
}
