/*
 * Builds the end-of-command message. Helpers turn a TransferShortfall or a RunFilesNote into
 * lines, and CommandReport gathers them in m_notes. note() marks the report as fallen short and
 * keeps only the first log name given, so later notes never change the log offered. text() joins
 * "Operation complete.", the cancel line and the notes with blank lines, and adds the question
 * when a log is offered.
 */
#include "app/commandreport.h"

namespace {

// For example, 8 refused files name five and end with "and 3 more."
constexpr qsizetype kRefusedFilesNamed = 5;

// The first few refused files by name, and how many more the log names.
QStringList refusedText(const QStringList& refused) {
    QStringList lines{QStringLiteral("%1 file(s) refused by the server were left out:").arg(refused.size())};
    for (const QString& file : refused.mid(0, kRefusedFilesNamed))
        lines << file;
    if (refused.size() > kRefusedFilesNamed)
        lines << QStringLiteral("and %1 more.").arg(refused.size() - kRefusedFilesNamed);
    return lines;
}

QString shortfallText(const TransferShortfall& s) {
    const bool down = s.direction == TransferShortfall::Direction::Download;
    QStringList lines;
    if (!s.refusedFiles.isEmpty()) {
        // A run that went to its end yields the refused list alone, with no cause or counts.
        lines << refusedText(s.refusedFiles);
        if (!s.stoppedEarly)
            return lines.join(u'\n');
    }
    if (!s.cause.isEmpty())
        lines << s.cause;
    // For example, 2 files and 1 folder on a download give "2 file(s) and 1 folder(s) not
    // downloaded."; stopped early, the line reads "The download stopped early: " before the same
    // words.
    const QString left = QStringLiteral("%1 not %2.")
                             .arg(transferCountText(s.filesNotTransferred, s.foldersNotCopied),
                                  down ? QStringLiteral("downloaded") : QStringLiteral("uploaded"));
    if (!s.stoppedEarly)
        lines << left;
    else
        lines << QStringLiteral("The %1 stopped early: %2")
                     .arg(down ? QStringLiteral("download") : QStringLiteral("upload"), left);
    return lines.join(u'\n');
}

QString runFilesText(const RunFilesNote& n) {
    QStringList lines{QStringLiteral("%1 file(s) %2 came from this run's %3.")
                          .arg(QString::number(n.counts.fromThisRun), n.doneWord, n.origin)};
    if (n.counts.fromBefore > 0)
        lines << QStringLiteral("%1 file(s) %2 were in %3 before this run; %4 names them.")
                     .arg(QString::number(n.counts.fromBefore), n.doneWord, n.folder, n.logName);
    if (n.counts.leftOut > 0)
        lines << QStringLiteral("%1 file(s) in %2 from before this run were left out.")
                     .arg(QString::number(n.counts.leftOut), n.folder);
    return lines.join(u'\n');
}

}  // namespace

QString transferCountText(int files, int folders) {
    const QString fileCount = QStringLiteral("%1 file(s)").arg(files);
    const QString folderCount = QStringLiteral("%1 folder(s)").arg(folders);
    // For example, (3, 0) gives "3 file(s)", (0, 2) gives "2 folder(s)", and (0, 0) gives "0
    // file(s)".
    if (folders == 0)
        return fileCount;
    return files == 0 ? folderCount : fileCount + QStringLiteral(" and ") + folderCount;
}

void CommandReport::note(const QString& text, const QString& logName) {
    m_notes << text;
    m_fellShort = true;
    if (m_logToOffer.isEmpty())
        m_logToOffer = logName;
}

void CommandReport::addFailedFiles(int count, const QString& doneWord, const QString& logName,
                                   const QString& firstCause) {
    // A zero or negative count adds nothing, so the report does not fall short on its account.
    if (count <= 0)
        return;
    QString text = QStringLiteral("%1 file(s) could not be %2.").arg(QString::number(count), doneWord);
    if (!firstCause.isEmpty())
        text += QStringLiteral("\nThe first image not saved: ") + firstCause;
    note(text, logName);
}

void CommandReport::addTransferShortfall(const TransferShortfall& shortfall) {
    note(shortfallText(shortfall), shortfall.logName);
}

void CommandReport::addRunFiles(const RunFilesNote& n) {
    // Only files from before the run make the report fall short and offer a log; otherwise the
    // lines are shown without one.
    if (n.counts.fromBefore > 0)
        note(runFilesText(n), n.logName);
    else
        m_notes << runFilesText(n);
}

QString CommandReport::text() const {
    QString text = QStringLiteral("Operation complete.");
    if (m_cancelled)
        text += QStringLiteral("\n\nThe command was cancelled before its end.");
    for (const QString& line : m_notes)
        text += QStringLiteral("\n\n") + line;
    // The question follows the last note after a single line break.
    if (fellShort())
        text += QStringLiteral("\nOpen the log?");
    return text;
}
