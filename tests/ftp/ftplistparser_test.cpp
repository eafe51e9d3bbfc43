/*
 * Tests the FTP directory-listing parser: format detection from the first line, parsing of Unix
 * and DOS listings into entries, and the check on names used as local file names. describe
 * flattens each parsed entry into one text line of kind, size, modified time and name, so a whole
 * listing compares as a list of strings. Dates without a year are resolved against the fixed kNow.
 */
#include "ftp/ftplistparser.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

namespace {

// Fixed "now" for dates listed without a year: 15 June 2026, noon.
const QDateTime kNow(QDate(2026, 6, 15), QTime(12, 0));

// Kind letter d, l or f, then size, modified time with milliseconds or - when null, name, and the
// link target only when it is set; for example d|4096|2025-12-07T09:00:00.999|photos.
QString describe(const TFTPListEntry& e) {
    const char kind = e.Kind == TFTPEntryKind::Directory ? 'd' : e.Kind == TFTPEntryKind::Link ? 'l' : 'f';
    const QString modified = e.Modified.isNull()
                                 ? QStringLiteral("-")
                                 : e.Modified.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    QString text = QStringLiteral("%1|%2|%3|%4").arg(QLatin1Char(kind)).arg(e.Size).arg(modified, e.Name);
    if (!e.LinkTarget.isEmpty())
        text += QStringLiteral("|") + e.LinkTarget;
    return text;
}

// Every call parses against kNow, so yearless dates give the same results on any day.
QStringList describeAll(const QStringList& lines) {
    QStringList out;
    for (const TFTPListEntry& e : TFTPListParser::parse(lines, kNow))
        out << describe(e);
    return out;
}

// Builds a QStringList from UTF-8 literals; used for both input and expected lines.
QStringList lines(std::initializer_list<const char*> raw) {
    QStringList out;
    for (const char* line : raw)
        out << QString::fromUtf8(line);
    return out;
}

TEST(TFTPListParser, DetectsFormatFromFirstLine) {
    struct Row {
        const char* line;
        TFTPListFormat format;
    };
    // An s in the others' execute slot, a block device line, a total line in another language or a
    // line of semicolon-separated facts is Unknown, while t, T and a trailing + pass as Unix; DOS
    // takes two- or four-digit years, dashes or slashes and 12- or 24-hour times, but a size that
    // is not a number makes the line Unknown.
    const Row rows[] = {
        {"drwxr-xr-x    2 ftp      ftp          4096 May 15 18:11 pub", TFTPListFormat::Unix},
        {"-rw-r--r-- 1 u g 1 Jan  1  2020 a", TFTPListFormat::Unix},
        {"lrwxrwxrwx 1 u g 1 Jan  1  2020 a -> b", TFTPListFormat::Unix},
        {"total 14", TFTPListFormat::Unix},
        {"Total 0", TFTPListFormat::Unix},
        // Setuid, setgid and sticky letters in the first line.
        {"drwxrwxrwt   9 root     root         4096 Dec  7 09:00 tmp", TFTPListFormat::Unix},
        {"-rwsr-xr-x   1 root     root        12345 Dec  7 09:00 su", TFTPListFormat::Unix},
        {"drwxr-sr-x   2 root     staff        4096 Dec  7 09:00 shared", TFTPListFormat::Unix},
        {"-rwSr-Sr-T   1 root     root            0 Dec  7 09:00 odd", TFTPListFormat::Unix},
        {"d-wx-wx-wt+  4 ftp      989          512 Dec  8 15:54 incoming", TFTPListFormat::Unix},
        {"-rwxrwxrws   1 root     root            0 Dec  7 09:00 s-in-other-place", TFTPListFormat::Unknown},
        {"brw-rw----   1 root     disk       8,   0 Dec  7 09:00 sda", TFTPListFormat::Unknown},
        {"Gesamt 4352", TFTPListFormat::Unknown},
        {"", TFTPListFormat::Unknown},
        {"Directory USER1:[ANONYMOUS] on DSK:", TFTPListFormat::Vms},
        {"11-02-09  05:32PM       <DIR>          NT", TFTPListFormat::Dos},
        {"01-06-09  02:42PM                  458 Readme.txt", TFTPListFormat::Dos},
        {"01/06/09  02:42PM                1,458 Readme.txt", TFTPListFormat::Dos},
        {"12-05-96  17:03         <DIR>          absoft2", TFTPListFormat::Dos},
        {"02-09-2002  10:35AM       <DIR>          name", TFTPListFormat::Dos},
        {"2002-09-02  19:06                9,730 19-dos-longyear file", TFTPListFormat::Dos},
        {"01-06-09  02:42PM                  abc Readme.txt", TFTPListFormat::Unknown},
        {"type=dir;modify=20150806111244; pub", TFTPListFormat::Unknown},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TFTPListParser::detectFormat(QString::fromUtf8(row.line)), row.format) << row.line;
}

TEST(TFTPListParser, ParsesUnixListingWithTotalLinkAndBlankNames) {
    // Runs of spaces inside a name collapse to one, an upper-case L still reads as a link, an
    // arrow splits name and target only in links, and a size beyond 32 bits is kept whole.
    const QStringList parsed = describeAll(lines({
        "total 12",
        "drwxr-xr-x    2 1000     1000         4096 Dec 07 09:00 photos",
        "-rw-r--r--    1 1000     1000       123456 Mar  3  2021 a b   c.jpg",
        "lrwxrwxrwx    1 0        0               7 Jan 25 00:17 bin -> usr/bin",
        "-rwxrwxr-x    1 ftp      ftp      17577705968 Mar 08  2009 big.ts",
        "LRWXRWXRWX    1 0        0               3 dec  7 2020 up -> ..",
        "-rw-r--r--    1 1000     1000           10 Mar  3  2021 this -> that.jpg",
    }));
    // Dec 07 and Jan 25 carry no year: December lies after June, so it falls in 2025, and January
    // before it, so 2026. Unix times carry 999 milliseconds.
    EXPECT_EQ(parsed, lines({
                          "d|4096|2025-12-07T09:00:00.999|photos",
                          "f|123456|2021-03-03T00:00:00.999|a b c.jpg",
                          "l|7|2026-01-25T00:17:00.999|bin|usr/bin",
                          "f|17577705968|2009-03-08T00:00:00.999|big.ts",
                          "l|3|2020-12-07T00:00:00.999|up|..",
                          "f|10|2021-03-03T00:00:00.999|this -> that.jpg",
                      }));
}

TEST(TFTPListParser, PlacesYearlessDatesInTheYearBeforeWhenTheMonthIsStillToCome) {
    const QStringList parsed = describeAll(lines({
        "-rw-r--r-- 1 u g 1 Jun 20 10:00 same-month-later-day",
        "-rw-r--r-- 1 u g 2 Jul  1 10:00 next-month",
        "-rw-r--r-- 1 u g 3 May 31 23:59 last-month",
        "-rw-r--r-- 1 u g 4 Dec 07 08:00 two-digit-day",
        "-rw-r--r-- 1 u g 5 Dec  7 08:00 one-digit-day",
    }));
    // With now at 15 June 2026, Jun 20 stays in 2026 though the day is later, because only the
    // month decides; Jul 1 goes back to 2025.
    EXPECT_EQ(parsed, lines({
                          "f|1|2026-06-20T10:00:00.999|same-month-later-day",
                          "f|2|2025-07-01T10:00:00.999|next-month",
                          "f|3|2026-05-31T23:59:00.999|last-month",
                          "f|4|2025-12-07T08:00:00.999|two-digit-day",
                          "f|5|2025-12-07T08:00:00.999|one-digit-day",
                      }));
}

TEST(TFTPListParser, ParsesListingsWithoutGroupColumn) {
    // In the last line the owner column runs straight into the size; the expected entry keeps the
    // name with size 0.
    const QList<TFTPListEntry> entries =
        TFTPListParser::parse(lines({
                                  "total 14",
                                  "drwxr-xr-x   2 other        512 Feb 25  2009 beid",
                                  "lrwxrwxrwx   1 bin            9 May  1  2007 bin -> ./usr/bin",
                                  "-rw-r--r--   1 other       1024 Jun 30 09:52 my  holiday photo.jpg",
                                  "-rw-r--r--    1 ftpadmin ftpadmin125435904 Apr  9  2008 .pureftpd-upload",
                              }),
                              kNow);
    // All four entries survive: the total line is skipped, not counted.
    ASSERT_EQ(entries.size(), 4);
    QStringList parsed;
    for (const TFTPListEntry& e : entries)
        parsed << describe(e);
    EXPECT_EQ(parsed, lines({
                          "d|512|2009-02-25T00:00:00.999|beid",
                          "l|9|2007-05-01T00:00:00.999|bin|./usr/bin",
                          "f|1024|2026-06-30T09:52:00.999|my holiday photo.jpg",
                          "f|0|2008-04-09T00:00:00.999|.pureftpd-upload",
                      }));
}

// A t in the first permission string must not cost the folder on that line.
TEST(TFTPListParser, StickyFirstLineStillYieldsTheFolder) {
    EXPECT_EQ(describeAll(lines({
                  "drwxrwxrwt   9 root     root         4096 Dec  7  2025 tmp",
                  "-rw-r--r--   1 root     root           10 Dec  7  2025 notes",
              })),
              lines({"d|4096|2025-12-07T00:00:00.999|tmp", "f|10|2025-12-07T00:00:00.999|notes"}));
}

TEST(TFTPListParser, FailedLineDropsEverythingBeforeIt) {
    // Each line that fails to parse discards every entry collected so far; the last failure is the
    // nameless line before very last, so only that one remains.
    EXPECT_EQ(describeAll(lines({
                  "-rw-r--r-- 1 u g 1 Jan  1  2020 first",
                  "-rw-r--r-- 1 u g 2 Jan  2  2020 second",
                  "-rw-r--r-- 1 u g 3 Okt  1  2020 unknown-month",
                  "-rw-r--r-- 1 u g 4 Jan  3  2020 after",
                  "-rw-r--r-- 1 u g 5 Feb 30  2020 no-such-day",
                  "-rw-r--r-- 1 u g 6 Jan  4 25:00 no-such-hour",
                  "-rw-r--r-- 1 u g 7 Jan  4  2020 last",
                  "-rw-r--r-- 1 u g 8 Jan  4  2020",
                  "-rw-r--r-- 1 u g 9 Jan  5  2020 very last",
              })),
              lines({"f|9|2020-01-05T00:00:00.999|very last"}));
}

TEST(TFTPListParser, SkipsBlankLinesAndOnlyAFirstTotalLine) {
    // Blank and whitespace-only lines are skipped anywhere; a total line is skipped only as the
    // first line, in any letter case.
    EXPECT_EQ(describeAll(lines({
                  "TOTAL 2",
                  "-rw-r--r-- 1 u g 1 Jan  1  2020 a",
                  "",
                  " \t ",
                  "-rw-r--r-- 1 u g 2 Jan  1  2020 b",
                  "",
              })),
              lines({"f|1|2020-01-01T00:00:00.999|a", "f|2|2020-01-01T00:00:00.999|b"}));
    // A total line further down is an ordinary line that does not parse.
    EXPECT_EQ(describeAll(lines(
                  {"-rw-r--r-- 1 u g 1 Jan  1  2020 a", "total 2", "-rw-r--r-- 1 u g 2 Jan  1  2020 b"})),
              lines({"f|2|2020-01-01T00:00:00.999|b"}));
    EXPECT_TRUE(describeAll({}).isEmpty());
}

TEST(TFTPListParser, ParsesDosListings) {
    // PM adds twelve hours and 12:15AM maps to 00:15; years 96 and 97 land in the 1900s, 00 and 09
    // in the 2000s. A bad year leaves the time null but keeps the entry, a bad size gives 0,
    // folders have size 0, inner double spaces in names are kept, and times carry 000
    // milliseconds.
    EXPECT_EQ(describeAll(lines({
                  "11-02-09  05:32PM       <DIR>          NT",
                  "01-06-09  02:42PM                  458 Readme.txt",
                  "02-03-09  12:15AM            1,951,823 VH203  FR.pdf",
                  "12-05-96  17:03         <DIR>          absoft2",
                  "05-22-97  12:08PM                  5000000000 AUTOEXEC.BAK",
                  "07-17-ab  02:08AM           12266720 bad-year.exe",
                  "07-17-00  02:08AM           1226672x bad-size.exe",
              })),
              lines({
                  "d|0|2009-11-02T17:32:00.000|NT",
                  "f|458|2009-01-06T14:42:00.000|Readme.txt",
                  "f|1951823|2009-02-03T00:15:00.000|VH203  FR.pdf",
                  "d|0|1996-12-05T17:03:00.000|absoft2",
                  "f|5000000000|1997-05-22T12:08:00.000|AUTOEXEC.BAK",
                  "f|12266720|-|bad-year.exe",
                  "f|0|2000-07-17T02:08:00.000|bad-size.exe",
              }));
}

TEST(TFTPListParser, ParsesDosListingsWithFourDigitYears) {
    // Month-day-year holds in both short and long forms, so 02-09-2002 is 9 February, while a
    // year-first date such as 2002-09-02 reads as year, month, day.
    EXPECT_EQ(describeAll(lines({
                  "02-09-2002  10:35AM       <DIR>          My Pictures",
                  "02-09-2002  10:36AM              123,456 photo one.jpg",
                  "2002-09-02  18:48       <DIR>          iso dated",
                  "11-02-09  05:32PM       <DIR>          short year",
              })),
              lines({
                  "d|0|2002-02-09T10:35:00.000|My Pictures",
                  "f|123456|2002-02-09T10:36:00.000|photo one.jpg",
                  "d|0|2002-09-02T18:48:00.000|iso dated",
                  "d|0|2009-11-02T17:32:00.000|short year",
              }));
    // A four-digit year after a two-digit first line.
    EXPECT_EQ(describeAll(lines({
                  "08-07-15  07:50PM                  718 a.dat",
                  "08-10-2015  02:04PM       <DIR>          Billing",
              })),
              lines({"f|718|2015-08-07T19:50:00.000|a.dat", "d|0|2015-08-10T14:04:00.000|Billing"}));
}

// A line with no name counts as failed and drops the Test folder above it.
TEST(TFTPListParser, DosLineWithoutNameDropsEntriesBeforeIt) {
    EXPECT_EQ(describeAll(lines({
                  "07-27-01  11:16AM       <DIR>          Test",
                  "07-27-01  11:16AM                      Nameless",
                  "07-17-00  02:08PM             12266720 test.exe",
              })),
              lines({"f|12266720|2000-07-17T14:08:00.000|test.exe"}));
}

TEST(TFTPListParser, UnknownAndVmsListingsYieldNoEntries) {
    // An unrecognised first line, even a blank one, yields nothing for the Unix lines after it;
    // VMS is recognised but not parsed into entries.
    EXPECT_TRUE(describeAll(lines({"Gesamt 4352", "-rw-r--r-- 1 u g 1 Jan  1  2020 a"})).isEmpty());
    EXPECT_TRUE(describeAll(lines({
                                "",
                                "-rw-r--r-- 1 u g 1 Jan  1  2020 a",
                            }))
                    .isEmpty());
    EXPECT_TRUE(describeAll(lines({
                                "Directory USER1:[ANONYMOUS] on DSK:",
                                "README.TXT;4               2  18-APR-2000 10:40:39.90",
                                "DECUS.DIR;1                1   9-MAY-2001 22:18:51.69",
                            }))
                    .isEmpty());
}

// Names that could address anything but one entry inside the target folder are refused: empty, .
// and .., any slash, and an embedded NUL; three dots and a leading dot are accepted.
TEST(TFTPListEntry, RefusesNamesThatAreNotPlainLocalNames) {
    EXPECT_TRUE(TFTPListEntry::isSafeLocalName(QStringLiteral("photo.jpg")));
    EXPECT_TRUE(TFTPListEntry::isSafeLocalName(QStringLiteral("...")));
    EXPECT_TRUE(TFTPListEntry::isSafeLocalName(QStringLiteral(".hidden")));
    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"),
                               QStringLiteral("a/b"), QStringLiteral("/etc"), QStringLiteral("a") + QChar(0)})
        EXPECT_FALSE(TFTPListEntry::isSafeLocalName(bad)) << bad.toStdString();
}

}  // namespace
