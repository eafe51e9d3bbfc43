/*
 * Sorts a work log's files into those this run produced and those from before it, and writes a
 * line for each older file followed by the totals. Paths are compared as cleaned absolute paths,
 * so two spellings of one file match.
 */
#include "core/runfiles.h"

#include "core/worklog.h"

#include <QDir>
#include <QFileInfo>

QString runFileKey(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QSet<QString> runFileKeys(const QStringList& paths) {
    QSet<QString> keys;
    for (const QString& path : paths)
        keys.insert(runFileKey(path));
    return keys;
}

RunFileTally::RunFileTally(QSet<QString> thisRun, bool onlyThisRun)
    : m_thisRun(std::move(thisRun)), m_onlyThisRun(onlyThisRun) {}

RunFileTally::Verdict RunFileTally::take(const QString& path) {
    if (m_thisRun.contains(runFileKey(path))) {
        ++m_counts.fromThisRun;
        return Verdict::ThisRun;
    }
    // An older file counts as left out when only this run's files are wanted, and as from before
    // otherwise.
    ++(m_onlyThisRun ? m_counts.leftOut : m_counts.fromBefore);
    return m_onlyThisRun ? Verdict::LeftOut : Verdict::Before;
}

QString runFileLine(RunFileTally::Verdict verdict, const QString& path) {
    switch (verdict) {
        case RunFileTally::Verdict::Before:
            return QStringLiteral("From before this run : ") + path;
        case RunFileTally::Verdict::LeftOut:
            return QStringLiteral("Left out, from before this run : ") + path;
        case RunFileTally::Verdict::ThisRun:
            break;
    }
    // Files from this run get no line of their own; the empty string tells logRunFiles to skip
    // them.
    return {};
}

QStringList runFileTotals(const RunFileCounts& counts, const QString& origin) {
    QStringList lines{QStringLiteral("Files from this run's %1 : %2").arg(origin).arg(counts.fromThisRun)};
    // The "from before" total is written when it is nonzero or when nothing was left out. With
    // counts of 3, 0 and 0 the lines are the this-run total and "Files from before this run : 0".
    if (counts.fromBefore > 0 || counts.leftOut == 0)
        lines << QStringLiteral("Files from before this run : %1").arg(counts.fromBefore);
    if (counts.leftOut > 0)
        lines << QStringLiteral("Files from before this run, left out : %1").arg(counts.leftOut);
    return lines;
}

void logRunFiles(WorkLog& log, const QStringList& files, const QSet<QString>& thisRun, const QString& origin,
                 bool onlyThisRun) {
    RunFileTally tally(thisRun, onlyThisRun);
    for (const QString& path : files)
        if (const QString line = runFileLine(tally.take(path), path); !line.isEmpty())
            writeLineOrAbort(log, line);
    for (const QString& line : runFileTotals(tally.counts(), origin))
        writeLineOrAbort(log, line);
}
