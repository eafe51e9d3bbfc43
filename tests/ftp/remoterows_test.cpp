// The rows of the item list made from a remote listing.
#include "ftp/remoterows.h"
#include "core/imageextensions.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Builds a listing entry with only the fields the rows read; Modified keeps its default unless a
// test sets it.
TFTPListEntry entry(const QString& name, TFTPEntryKind kind, qint64 size = 0) {
    TFTPListEntry e;
    e.Name = name;
    e.Kind = kind;
    e.Size = size;
    return e;
}

// Renders each row as its name, a slash for a non-file and " *" when marked, so a whole result
// compares as one list of strings.
QStringList described(const QList<ItemData>& rows) {
    QStringList out;
    for (const ItemData& row : rows)
        out << QStringLiteral("%1%2%3").arg(row.Name, row.IsFile ? "" : "/", row.Marked ? " *" : "");
    return out;
}

// In the four cases the dot entries never become rows. With showAllFiles off only folders and
// files or links whose extension is listed (in any letter case) remain, so notes.txt and the docs
// link drop out. Images are marked only with currSetupPanel 1, folders only with includeSubfolders
// set.
TEST(RemoteRows, TakeFoldersAndImagesAndTheRestOnlyWithEveryFile) {
    const ImageExtensions images({".JPG", ".PNG"});
    const QList<TFTPListEntry> listing = {
        entry(".", TFTPEntryKind::Directory),     entry("..", TFTPEntryKind::Directory),
        entry("album", TFTPEntryKind::Directory), entry("a.jpg", TFTPEntryKind::File),
        entry("notes.txt", TFTPEntryKind::File),  entry("latest.png", TFTPEntryKind::Link),
        entry("docs", TFTPEntryKind::Link),       entry("B.PNG", TFTPEntryKind::File),
    };
    struct Case {
        LocalListingOptions options;
        QStringList rows;
    } const cases[] = {
        {{false, false, 1}, {"album/", "a.jpg *", "B.PNG *"}},
        {{false, true, 1}, {"album/ *", "a.jpg *", "B.PNG *"}},
        {{true, false, 1}, {"album/", "a.jpg *", "notes.txt", "latest.png *", "docs", "B.PNG *"}},
        // Files count as images only with the images panel current.
        {{true, true, 0}, {"album/ *", "a.jpg", "notes.txt", "latest.png", "docs", "B.PNG"}},
    };
    // Streaming the three options after a failure names the case that broke.
    for (const Case& c : cases)
        EXPECT_EQ(described(remoteRows(listing, images, c.options)), c.rows)
            << c.options.showAllFiles << c.options.includeSubfolders << c.options.currSetupPanel;
}

TEST(RemoteRows, KeepTheListedNameSizeAndTime) {
    // (5 << 30) + 7 is 5368709127 bytes, which does not fit in 32 bits.
    TFTPListEntry big = entry("dir/huge.png", TFTPEntryKind::File, (qint64(5) << 30) + 7);
    big.Modified = QDateTime(QDate(2026, 12, 7), QTime(18, 0));
    const QList<ItemData> rows = remoteRows({big}, ImageExtensions({".PNG"}), {});
    ASSERT_EQ(rows.size(), 1);
    // Name drops the folder part of the listed name, while FullPath keeps the name as listed.
    EXPECT_EQ(rows[0].Name, "huge.png");
    EXPECT_EQ(rows[0].FullPath, "dir/huge.png");
    EXPECT_EQ(rows[0].Ext, ".PNG");
    // Size keeps only the low 32 bits: 5368709127 minus 4 × 2^30 leaves 2^30 + 7 = 1073741831.
    EXPECT_EQ(rows[0].Size, qint32(quint32(qint64(1) << 30) + 7));
    EXPECT_EQ(rows[0].FullSize, (qint64(5) << 30) + 7);
    // Stamp counts days with the time of day as a fraction, so 18:00 adds 0.75 to the whole day
    // number.
    EXPECT_DOUBLE_EQ(rows[0].Stamp, 46363.75);
    // An invalid date-time stamps as 0.
    EXPECT_EQ(dayStamp(QDateTime()), 0);
}

}  // namespace
