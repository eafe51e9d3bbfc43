/*
 * Helpers that run the upload job in tests and inspect what it did. TestUpHost keeps each status,
 * and a stopWhen match turns into a cancel that the job sees through cancelRequested. runUpJob
 * wires the log, the leftovers ledger and the time limits into an UpJob. localRows and treeBelow
 * give sorted listings of the local source and of the server folder, so tests compare them as
 * plain lists.
 */
#include "upjobfixture.h"

#include "core/locallisting.h"
#include "downjobfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <algorithm>

void TestUpHost::showStatus(const UpStatus& status) {
    statuses << status;
    // Once set, stopRequested stays true: later statuses never clear it, so the job keeps seeing
    // the cancel.
    if (stopWhen && stopWhen(status))
        stopRequested = true;
}

UpJobResult runUpJob(TestUpHost& host, int replyMs, const QString& logPath, const QString& leftoversPath) {
    QTemporaryDir logDir;
    UpJob::Setup setup;
    setup.logPath = logPath.isEmpty() ? logDir.filePath(QStringLiteral("upload.log")) : logPath;
    setup.leftoversPath = leftoversPath;
    setup.timeLimits = {5000, replyMs, 5000, replyMs};
    return UpJob(host, setup).run();
}

QList<ItemData> localRows(const QString& folder, bool includeSubfolders) {
    QList<ItemData> rows = listLocalFolder(folder, testExtensions(), {false, includeSubfolders});
    // Sorting by name makes the job's input order the same whatever order the local directory
    // lists its entries in.
    std::sort(rows.begin(), rows.end(), [](const ItemData& a, const ItemData& b) { return a.Name < b.Name; });
    return rows;
}

QStringList treeBelow(const QString& root) {
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(root).relativeFilePath(it.next());
    // Sorting makes the result independent of iteration order, so it can be compared with a
    // literal list.
    paths.sort();
    return paths;
}
