#pragma once

#include "core/runfiles.h"

#include <QList>
#include <QString>

// What did not happen in a transfer of a command: which one, why, and how much was left undone.
struct TransferShortfall {
    enum class Direction { Download, Upload };
    Direction direction = Direction::Download;
    // Why, in one line (the server's reply, or what became of the connection); when the connection or
    // the login failed, below "Host not found. Operation aborted.".
    QString cause;
    int filesNotTransferred = 0;
    int foldersNotCopied = 0;
    bool stoppedEarly = true;  // false: the run went to its end and still left these behind
    QStringList refusedFiles;  // "path: the server's reply" for each file refused on its own, the run
                               // going on
    QString logName;           // the log that tells more
};

// What a transfer left undone in words: "2 file(s)", "1 folder(s)" or "2 file(s) and 1 folder(s)"; a
// folder is counted where its files are unknown.
QString transferCountText(int files, int folders);

// Which files a step of a command worked on: how many came from this run and how many were in the
// step's folder before it.
struct RunFilesNote {
    RunFileCounts counts;
    QString doneWord;  // "converted", "uploaded"
    QString origin;    // what made this run's files: "download", "conversion"
    QString folder;    // where the older ones were: "the download folder", ...
    QString logName;   // the log that names the older ones
};

// The end of a command in words: "Operation complete.", then what was not done and why. A command
// that did all its work ends with that line alone. The log offered is the one of the first job that
// fell short, which tells why.
class CommandReport {
public:
    void clear() { *this = CommandReport(); }
    // firstCause, when there is one, names the first file not written and why ("path: cause").
    void addFailedFiles(int count, const QString& doneWord, const QString& logName,
                        const QString& firstCause = {});
    void addTransferShortfall(const TransferShortfall& shortfall);
    // Said also when all went well; files from before the run that were worked on make the log worth
    // offering, as they may not be what the user meant.
    void addRunFiles(const RunFilesNote& note);
    void setCancelled() { m_cancelled = true; }

    // Whether the command did less than was asked, or worked on files from before it, and so has a log
    // worth offering.
    bool fellShort() const { return m_fellShort; }
    bool cancelled() const { return m_cancelled; }
    // The message; with a log to offer it ends with the question whether to open it.
    QString text() const;
    QString logToOffer() const { return m_logToOffer; }

private:
    void note(const QString& text, const QString& logName);

    QStringList m_notes;
    bool m_fellShort = false;
    QString m_logToOffer;
    bool m_cancelled = false;
};
