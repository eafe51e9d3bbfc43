/*
 * Helpers for download-job tests: a host that records each status and can ask for a stop, rows
 * shaped like the remote list, and a runner that runs the job to its end and only then reads its
 * log back with start and stop times masked, so whole logs compare as fixed text.
 */
#include "downjobfixture.h"

#include <QFile>

void TestDownHost::showStatus(const DownStatus& status) {
    statuses << status;
    // Once set, stopRequested is never cleared here, so every later cancelRequested call also
    // returns true.
    if (stopWhen && stopWhen(status))
        stopRequested = true;
}

ImageExtensions testExtensions() {
    return ImageExtensions(QStringList{".jpg", ".png", ".gif", ".tif", ".bmp"});
}

ItemData remoteRow(const QString& name, bool marked, bool isFile) {
    ItemData row;
    row.Marked = marked;
    row.Name = name;
    row.FullPath = name;
    row.Ext = upperExtension(name);
    row.IsFile = isFile;
    return row;
}

namespace {
TFTPTimeLimits testLimits(int replyMs) {
    return {5000, replyMs, 5000, replyMs};
}

}  // namespace

QStringList maskedLogLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"<no log>"};
    // The log ends each line with CR LF, so the final terminator leaves one empty piece, which is
    // dropped next.
    QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        for (const QString& start :
             {QStringLiteral("Download started at "), QStringLiteral("Download stopped at "),
              QStringLiteral("Upload started at "), QStringLiteral("Upload stopped at ")})
            if (line.startsWith(start))
                line = start + "<time>";
    }
    return lines;
}

DownRun runDownJob(TestDownHost& host, const QList<ItemData>& rows, const QString& logPath,
                   WorkLog::Echo echo, int replyMs) {
    DownRun run;
    run.result = DownJob(host, rows, {logPath, std::move(echo), testLimits(replyMs)}).run();
    run.log = maskedLogLines(logPath);
    return run;
}

QStringList logHeader(const QList<ItemData>& rows, const QString& downloadFolder, bool folderUsable) {
    // The wording is kept exactly as the log has it, since tests compare whole lines; flags print
    // as -1 for true and 0 for false.
    QStringList lines{"Download started at <time>", "Preparing to Download...", "Alloved extensions : "};
    lines << testExtensions().entries() << ""
          << "Top founded files : ";
    for (const ItemData& row : rows)
        lines << "Item : " + row.Name + " Checked :" + (row.Marked ? "-1" : "0");
    lines << ""
          << "Download path: " + downloadFolder;
    lines << QStringLiteral("Download path exist ?: ") + (folderUsable ? "-1" : "0");
    return lines;
}
