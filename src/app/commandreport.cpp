#include "app/commandreport.h"

namespace {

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
    if (!s.refusedFiles.isEmpty())
        lines << refusedText(s.refusedFiles);
    if (!s.stoppedEarly)
        return lines.join(u'\n');
    if (!s.cause.isEmpty())
        lines << s.cause;
    QString count = QStringLiteral("%1 file(s)").arg(s.filesNotTransferred);
    if (s.foldersNotCopied > 0)
        count += QStringLiteral(" and %1 folder(s)").arg(s.foldersNotCopied);
    lines << QStringLiteral("The %1 stopped early: %2 not %3.")
                 .arg(down ? QStringLiteral("download") : QStringLiteral("upload"), count,
                      down ? QStringLiteral("downloaded") : QStringLiteral("uploaded"));
    return lines.join(u'\n');
}

}  // namespace

void CommandReport::note(const QString& text, const QString& logName) {
    m_notes << text;
    if (m_logToOffer.isEmpty())
        m_logToOffer = logName;
}

void CommandReport::addFailedFiles(int count, const QString& doneWord, const QString& logName) {
    if (count > 0)
        note(QStringLiteral("%1 file(s) could not be %2.").arg(QString::number(count), doneWord), logName);
}

void CommandReport::addTransferShortfall(const TransferShortfall& shortfall) {
    note(shortfallText(shortfall), shortfall.logName);
}

QString CommandReport::text() const {
    QString text = QStringLiteral("Operation complete.");
    if (m_cancelled)
        text += QStringLiteral("\n\nThe command was cancelled before its end.");
    for (const QString& line : m_notes)
        text += QStringLiteral("\n\n") + line;
    if (fellShort())
        text += QStringLiteral("\nOpen the log?");
    return text;
}
