/*
 * Reads the text of a LIST reply. detectFormat classifies the first line: a Unix permission mask
 * or "total", a VMS "DSK:", or a DOS date in fixed columns or with a four-digit year. parse then
 * runs the matching line parser over every line, and Unix and VMS share the Unix one. An Unknown
 * format parses no line, so its listings give no entries. Dates listed without a year are placed
 * against the now that is passed in.
 */
#include "ftp/ftplistparser.h"

#include <QRegularExpression>

namespace {

const QLatin1String kDirMark("<DIR>");

// Only spaces and tabs count as blank; an empty line also counts, since the loop never runs.
bool isBlankLine(const QString& line) {
    for (QChar c : line) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    }
    return true;
}

// Whether the whole text reads as a 64-bit integer; an empty text does not.
bool isInteger(const QString& text) {
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

// The ten-character mask of "ls -l". Besides r, w and x, the execute places may hold the
// setuid/setgid letters (s, S) and the sticky letters (t, T), as in "drwxrwxrwt" of /tmp-like folders.
bool beginsWithPermissionMask(const QString& upper) {
    // Gets the upper-cased line, so a lower-case "drwxrwxrwt" arrives as "DRWXRWXRWT" and is
    // matched with upper-case letters only. The first character must be '-', 'D' or 'L'.
    if (upper.size() < 10 || !QStringLiteral("-DL").contains(upper[0]))
        return false;
    for (int i = 1; i < 10; ++i) {
        const QChar c = upper[i];
        if (QStringLiteral("-RWX").contains(c))
            continue;
        // Index 3 is the owner's execute place and index 6 the group's, which may hold S; index 9
        // is the others' place, which may hold T. "-RWSR-XR-X" passes at i == 3.
        const bool ownerOrGroupExec = (i == 3 || i == 6) && c == QLatin1Char('S');
        const bool otherExec = i == 9 && c == QLatin1Char('T');
        if (!ownerOrGroupExec && !otherExec)
            return false;
    }
    return true;
}

// IIS with four-digit years writes "02-09-2002" (or "2002-09-02"), which moves every later column.
const QRegularExpression& longDosDatePattern() {
    // Groups 1 to 3 hold month, day and year; groups 4 to 6 hold year, month and day. Each
    // separator is '-' or '/', chosen on its own.
    static const QRegularExpression re(
        QStringLiteral("^(?:(\\d\\d)[-/](\\d\\d)[-/](\\d{4})|(\\d{4})[-/](\\d\\d)[-/](\\d\\d))$"));
    return re;
}

const QRegularExpression& dosTimePattern() {
    // Matches "15:45" as well as "03:45PM"; the AM or PM mark is optional and may be in any case.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d\\d)([AP]M)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isDosSizeOrDir(const QString& word) {
    // "<DIR>" in any case, or a number with thousands commas: "1,234,567" is read as 1234567.
    return word.compare(kDirMark, Qt::CaseInsensitive) == 0 || isInteger(QString(word).remove(u','));
}

bool isLongYearDosLine(const QString& line) {
    // Needs at least four words: date, time, size or "<DIR>", and a name.
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    return words.size() >= 4 && longDosDatePattern().match(words[0]).hasMatch() &&
           dosTimePattern().match(words[1]).hasMatch() && isDosSizeOrDir(words[2]);
}

// The two-digit-year layout is fixed in columns: "02-09-02  03:45PM       <DIR>          pub" has
// its separators at 2 and 5 and "<DIR>" at columns 24 to 28. A file line instead has blanks there
// and a size in columns 30 to 37.
bool isShortYearDosLine(const QString& upper) {
    auto isSeparator = [&](int i) {
        return upper.size() > i && (upper[i] == QLatin1Char('-') || upper[i] == QLatin1Char('/'));
    };
    if (!isSeparator(2) || !isSeparator(5))
        return false;
    const QString dirColumn = upper.mid(24, 6).trimmed();
    if (dirColumn == kDirMark)
        return true;
    return dirColumn.isEmpty() && isInteger(upper.mid(30, 8).trimmed().remove(u','));
}

// Returns 1 to 12 for the three-letter English month names, in any case, and 0 for anything else.
int monthFromAbbreviation(const QString& text) {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QString upper = text.toUpper();
    for (int i = 0; i < 12; ++i) {
        if (upper == QLatin1String(kMonths[i]))
            return i + 1;
    }
    return 0;
}

bool isDayPiece(const QString& piece) {
    bool ok = false;
    const int day = piece.toInt(&ok);
    return ok && day >= 1 && day <= 31;
}

// Accepts a time such as "14:05" or a four-digit year such as "2020".
bool isTimeOrYearPiece(const QString& piece) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}:\\d\\d|\\d{4})$"));
    return re.match(piece).hasMatch();
}

// A listing without a group column has the month where the size would be. Deciding that from
// the date pieces, not from a count of eight pieces, keeps lines with links or blanks in
// their names right.
bool lacksGroupColumn(const QStringList& pieces) {
    // Index 4 holds the size in a full line; a letter there means the month has moved one column
    // left. "-rw-r--r-- 1 ftp 1024 Jan 5 2020 a b.txt" has nine pieces, with "Jan" at 4, day 5 and
    // year 2020, so the group is taken as missing. A line of exactly eight pieces with a letter at
    // index 4 is accepted without the date check.
    if (pieces.size() < 8 || pieces[4].isEmpty() || !pieces[4][0].isLetter())
        return false;
    if (pieces.size() == 8)
        return true;
    return isDayPiece(pieces[5]) && isTimeOrYearPiece(pieces[6]);
}

// Two-digit years as POSIX reads them: 69 to 99 are 19xx, 00 to 68 are 20xx.
int fullYear(int year, int digits) {
    if (digits == 4)
        return year;
    // 68 becomes 2068 and 69 becomes 1969.
    return year < 69 ? 2000 + year : 1900 + year;
}

QTime dosTime(const QString& word) {
    const QRegularExpressionMatch m = dosTimePattern().match(word);
    if (!m.hasMatch())
        return {};
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const QString mark = m.captured(3).toUpper();
    if (!mark.isEmpty()) {
        if (hour < 1 || hour > 12)
            return {};
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. Without a mark the hour stands as a
        // 24-hour value, and QTime rejects anything past 23.
        hour = hour % 12 + (mark == QLatin1String("PM") ? 12 : 0);
    }
    return QTime(hour, minute);
}

}  // namespace

TFTPListFormat TFTPListParser::detectFormat(const QString& firstLine) {
    const QString upper = firstLine.toUpper();
    // Checks run in this order, so a line that carries a permission mask is Unix even if it also
    // holds "DSK:".
    if (beginsWithPermissionMask(upper) || upper.startsWith(QLatin1String("TOTAL")))
        return TFTPListFormat::Unix;
    if (upper.contains(QLatin1String("DSK:")))
        return TFTPListFormat::Vms;
    if (isShortYearDosLine(upper) || isLongYearDosLine(upper))
        return TFTPListFormat::Dos;
    return TFTPListFormat::Unknown;
}

QList<TFTPListEntry> TFTPListParser::parse(const QStringList& lines) {
    return parse(lines, QDateTime::currentDateTime());
}

QList<TFTPListEntry> TFTPListParser::parse(const QStringList& lines, const QDateTime& now) {
    QList<TFTPListEntry> entries;
    // An empty reply gives no entries.
    if (lines.isEmpty())
        return entries;
    const TFTPListFormat format = detectFormat(lines.first());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // "total N" is skipped only as the first line of a Unix listing; anywhere else it fails to
        // parse.
        if (i == 0 && format == TFTPListFormat::Unix && line.toUpper().startsWith(QLatin1String("TOTAL")))
            continue;
        if (isBlankLine(line))
            continue;
        std::optional<TFTPListEntry> entry;
        if (format == TFTPListFormat::Unix || format == TFTPListFormat::Vms)
            entry = parseUnixLine(line, now.date());
        else if (format == TFTPListFormat::Dos)
            entry = parseDosLine(line);
        // A failed line empties the list, but later lines are still added. The result is therefore
        // the entries after the last unreadable line, and it is empty when the last line fails.
        if (entry)
            entries.append(*entry);
        else
            entries.clear();
    }
    return entries;
}

std::optional<TFTPListEntry> TFTPListParser::parseUnixLine(const QString& line, const QDate& today) {
    QStringList pieces = line.split(u' ', Qt::SkipEmptyParts);
    if (lacksGroupColumn(pieces))
        pieces.insert(2, QString());
    // A full line has at least nine pieces: mask, link count, owner, group, size, month, day, time
    // or year, and name.
    if (pieces.size() < 9)
        return std::nullopt;

    TFTPListEntry entry;
    entry.RawLine = line;
    entry.Permissions = pieces[0];
    const QChar type = pieces[0][0].toUpper();
    entry.Kind = type == QLatin1Char('D')   ? TFTPEntryKind::Directory
                 : type == QLatin1Char('L') ? TFTPEntryKind::Link
                                            : TFTPEntryKind::File;
    entry.Owner = pieces[2];
    entry.Group = pieces[3];
    bool sizeOk = false;
    entry.Size = pieces[4].toLongLong(&sizeOk);
    // An unreadable size becomes 0; it does not reject the line.
    if (!sizeOk)
        entry.Size = 0;

    const int month = monthFromAbbreviation(pieces[5]);
    bool dayOk = false;
    const int day = pieces[6].toInt(&dayOk);
    if (month == 0 || !dayOk)
        return std::nullopt;
    int year = 0;
    // Dates listed with a year get 00:00 and 999 ms, and listed times carry the same 999 ms.
    QTime time(0, 0, 0, 999);
    if (pieces[7].contains(u':')) {
        const QStringList hm = pieces[7].split(u':');
        bool hOk = false;
        bool mOk = false;
        // "14:05" splits into hour and minute. A piece without exactly one colon leaves mOk false,
        // and "25:00" makes an invalid time; either one rejects the line.
        time = QTime(hm[0].toInt(&hOk), hm.size() == 2 ? hm[1].toInt(&mOk) : -1, 0, 999);
        if (!hOk || !mOk || !time.isValid())
            return std::nullopt;
        // With no year listed, a month later than today's belongs to last year. Today in March
        // with "Nov" listed gives last year; "Mar" or an earlier month gives this year.
        year = today.year() - (today.month() < month ? 1 : 0);
    } else {
        bool yearOk = false;
        year = pieces[7].toInt(&yearOk);
        if (!yearOk)
            return std::nullopt;
    }
    const QDate date(year, month, day);
    // Impossible dates, such as 30 February, reject the line.
    if (!date.isValid())
        return std::nullopt;
    entry.Modified = QDateTime(date, time);

    // The name is every piece from the ninth on, joined by single spaces, so a run of blanks
    // inside a name shrinks to one.
    entry.Name = pieces.mid(8).join(u' ');
    if (entry.Kind == TFTPEntryKind::Link) {
        // "a -> b" gives the name "a" and the target "b"; only entries of kind Link are split this
        // way.
        const qsizetype arrow = entry.Name.indexOf(QLatin1String(" -> "));
        if (arrow >= 0) {
            entry.LinkTarget = entry.Name.mid(arrow + 4);
            entry.Name.truncate(arrow);
        }
    }
    return entry;
}

std::optional<TFTPListEntry> TFTPListParser::parseDosLine(const QString& line) {
    int month = 0;
    int day = 0;
    int year = 0;
    // Column 8 is where the time starts after a short "MM-DD-YY" date.
    qsizetype pos = 8;
    const qsizetype firstBlank = line.indexOf(u' ');
    const QRegularExpressionMatch longDate = longDosDatePattern().match(line.left(firstBlank));
    // When the line has no blank, firstBlank is -1 and left(-1) returns the whole line; the
    // firstBlank > 0 check rules that case out.
    if (firstBlank > 0 && longDate.hasMatch()) {
        // A non-empty group 1 means the month-first form matched.
        const bool monthFirst = longDate.capturedLength(1) > 0;
        month = longDate.captured(monthFirst ? 1 : 5).toInt();
        day = longDate.captured(monthFirst ? 2 : 6).toInt();
        year = longDate.captured(monthFirst ? 3 : 4).toInt();
        pos = firstBlank;
    } else {
        month = line.mid(0, 2).toInt();
        day = line.mid(3, 2).toInt();
        bool yearOk = false;
        // Unreadable year digits give 0, and a year of 0 leaves Modified null further down.
        year = fullYear(line.mid(6, 2).toInt(&yearOk), 2);
        if (!yearOk)
            year = 0;
    }

    // Skips blanks, then reads up to the next blank, moving the shared pos on; called twice, for
    // the time and then for the size.
    auto nextWord = [&]() {
        while (pos < line.size() && line[pos] == QLatin1Char(' '))
            ++pos;
        const qsizetype start = pos;
        while (pos < line.size() && line[pos] != QLatin1Char(' '))
            ++pos;
        return line.mid(start, pos - start);
    };
    const QString timeWord = nextWord();
    const QString sizeWord = nextWord();
    TFTPListEntry entry;
    entry.RawLine = line;
    // Everything after the size is the name, trimmed, so blanks at either end of a name are lost.
    entry.Name = line.mid(pos).trimmed();
    if (timeWord.isEmpty() || sizeWord.isEmpty() || entry.Name.isEmpty())
        return std::nullopt;

    if (sizeWord.compare(kDirMark, Qt::CaseInsensitive) == 0) {
        entry.Kind = TFTPEntryKind::Directory;
    } else {
        bool ok = false;
        entry.Size = QString(sizeWord).remove(u',').toLongLong(&ok);
        if (!ok)
            entry.Size = 0;
    }
    const QDate date(year, month, day);
    const QTime time = dosTime(timeWord);
    // When the date or time cannot be read, the line is still kept, with Modified left null.
    if (year != 0 && date.isValid() && time.isValid())
        entry.Modified = QDateTime(date, time);
    return entry;
}
