#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class WorkLog;

// Which of the files a job works on came from this run (the download or the conversion before the
// job) and which were already in the folder before it. Paths are compared by their key: the same
// file whatever the spelling of its folder.
QString runFileKey(const QString& path);
QSet<QString> runFileKeys(const QStringList& paths);

struct RunFileCounts {
    int fromThisRun = 0;
    int fromBefore = 0;  // in the folder before the run, and worked on all the same
    int leftOut = 0;     // in the folder before the run, and left alone
};

// Sorts the files a job comes to, one at a time, and counts them.
class RunFileTally {
public:
    enum class Verdict { ThisRun, Before, LeftOut };

    // thisRun holds keys; with onlyThisRun every file from before is left out.
    RunFileTally(QSet<QString> thisRun, bool onlyThisRun);
    Verdict take(const QString& path);
    const RunFileCounts& counts() const { return m_counts; }

private:
    QSet<QString> m_thisRun;
    bool m_onlyThisRun;
    RunFileCounts m_counts;
};

// The log line naming a file from before the run; empty for a file of this run.
QString runFileLine(RunFileTally::Verdict verdict, const QString& path);
// The totals for the log; origin says what made this run's files ("download", "conversion").
QStringList runFileTotals(const RunFileCounts& counts, const QString& origin);
// Names in the log each of files that was there before the run, then writes the totals. A write
// that fails throws WorkLogFailure.
// With onlyThisRun, those are named and counted as left out.
void logRunFiles(WorkLog& log, const QStringList& files, const QSet<QString>& thisRun, const QString& origin,
                 bool onlyThisRun = false);
