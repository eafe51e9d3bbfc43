/*
 * Tests listing a local folder, packing a file time, and sorting rows. The LocalListing fixture
 * fills a temporary folder with two images, a text file, a hidden file and a hidden folder, a
 * symlink to a folder and a FIFO named like a PNG. It sorts each listing by name, so the tests can
 * check rows by index. The sorter test runs one set of rows through each key and folder place.
 */
#include "core/imageextensions.h"
#include "core/itemsorter.h"
#include "core/locallisting.h"
#include "support/qtprinters.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gmock/gmock.h>

namespace {

QStringList names(const QList<ItemData>& rows) {
    QStringList result;
    for (const ItemData& r : rows)
        result << r.Name;
    return result;
}

class LocalListing : public ::testing::Test {
protected:
    void SetUp() override {
        QDir d(dir.path());
        d.mkdir("x");
        d.mkdir(".hidden-folder");
        // Five bytes each, which is the Size the first test expects.
        for (const char* f : {"a.JPG", "b.png", "c.txt", ".hidden.png"}) {
            QFile file(dir.filePath(QLatin1String(f)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("12345");
        }
        ASSERT_TRUE(QFile::link(dir.filePath("x"), dir.filePath("linked")));
        // A FIFO with an image extension checks that a special file named like an image is not
        // listed as an image.
        ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
    }
    // Sorted with QString's case-sensitive comparison: "a.JPG" < "b.png" < "c.txt" < "linked" <
    // "x".
    QList<ItemData> list(bool showAll, bool subfolders, int panel = 1) {
        QList<ItemData> rows = listLocalFolder(dir.path(), extensions, {showAll, subfolders, panel});
        std::sort(rows.begin(), rows.end(),
                  [](const ItemData& a, const ItemData& b) { return a.Name < b.Name; });
        return rows;
    }
    QTemporaryDir dir;
    // The extensions are lower case, yet "a.JPG" is listed as an image, so matching ignores case.
    ImageExtensions extensions{QStringList{".jpg", ".png"}};
};

TEST_F(LocalListing, ShowsImagesAndPlainFoldersWithTheirMarks) {
    const QList<ItemData> rows = list(false, false);
    EXPECT_THAT(names(rows), ::testing::ElementsAre("a.JPG", "b.png", "x"));
    EXPECT_TRUE(rows[0].Marked && rows[0].IsFile);
    EXPECT_EQ(rows[0].Ext, ".JPG");
    EXPECT_EQ(rows[0].Size, 5);
    EXPECT_EQ(rows[0].FullPath, dir.path() + "/a.JPG");
    EXPECT_FALSE(rows[2].Marked || rows[2].IsFile);
    // Row 2 is the folder x, marked once subfolders are included.
    EXPECT_TRUE(list(false, true)[2].Marked);
}

TEST_F(LocalListing, ShowAllFilesAddsOtherFilesAndLinkedFoldersUnmarked) {
    const QList<ItemData> rows = list(true, true);
    EXPECT_THAT(names(rows), ::testing::ElementsAre("a.JPG", "b.png", "c.txt", "linked", "x"));
    EXPECT_FALSE(rows[2].Marked);
    EXPECT_FALSE(rows[3].IsFile);  // listed as a folder, marked like one
    EXPECT_TRUE(rows[3].Marked);
}

// Panel 2 lists no file as an image: without showAll only the folder remains.
TEST_F(LocalListing, OutsideTheImagesPanelNoFileIsAnImage) {
    EXPECT_THAT(names(list(false, false, 2)), ::testing::ElementsAre("x"));
    const QList<ItemData> all = list(true, false, 2);
    EXPECT_THAT(names(all), ::testing::ElementsAre("a.JPG", "b.png", "c.txt", "linked", "x"));
    EXPECT_FALSE(all[0].Marked);  // the FIFO named like an image never shows
}

TEST_F(LocalListing, UnreadableFolderGivesNoRows) {
    // With default options, a folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(listLocalFolder(dir.filePath("nothing-here"), extensions, {}).isEmpty());
}

// Fields from the top bit down: years since 1980 (2026 - 1980 = 46), month in 4 bits, day in 5,
// hour in 5, minute in 6, and seconds halved in the low 5 bits (9 / 2 = 4).
TEST(PackedFileTime, PacksTheDateAndTwoSecondTime) {
    const QDateTime t(QDate(2026, 12, 6), QTime(14, 5, 9));
    const qint32 packed = packedFileTime(t);
    EXPECT_EQ(packed >> 25, 46);
    EXPECT_EQ((packed >> 21) & 0xf, 12);
    EXPECT_EQ((packed >> 16) & 0x1f, 6);
    EXPECT_EQ((packed >> 11) & 0x1f, 14);
    EXPECT_EQ((packed >> 5) & 0x3f, 5);
    EXPECT_EQ(packed & 0x1f, 4);
    EXPECT_EQ(packedFileTime(t.addSecs(-1)), packed);  // two-second resolution: 8 s and 9 s are one
}

ItemData item(const char* name, bool isFile, double stamp = 0, qint32 size = 0) {
    ItemData r;
    r.Name = QLatin1String(name);
    r.IsFile = isFile;
    r.Stamp = stamp;
    r.Size = size;
    return r;
}

TEST(ItemSorter, SortsByKeyWithFoldersPlaced) {
    // A fixed locale makes the collation the same on every machine.
    QCollator collator{QLocale(QLocale::English, QLocale::UnitedStates)};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const QList<ItemData> rows{item("b.png", true, 3, 10), item("Zed", false, 1), item(" a.jpg", true, 2, -5),
                               item("c", true, 2.9, 7), item("alpha", false, 9)};
    auto sorted = [&](int key, int place) {
        QList<ItemData> copy = rows;
        sortItems(copy, key, place, collator);
        return names(copy);
    };
    // Key 0 with place 0 mixes folders and files by name. The leading space puts " a.jpg" first.
    EXPECT_THAT(sorted(0, 0), ::testing::ElementsAre(" a.jpg", "alpha", "b.png", "c", "Zed"));
    EXPECT_THAT(sorted(0, 1), ::testing::ElementsAre("alpha", "Zed", " a.jpg", "b.png", "c"));
    EXPECT_THAT(sorted(0, 2), ::testing::ElementsAre(" a.jpg", "b.png", "c", "alpha", "Zed"));
    // Key 2 with folders first: past the two folders, "c" with no extension comes before ".jpg"
    // and ".png".
    EXPECT_THAT(sorted(2, 1).mid(2), ::testing::ElementsAre("c", " a.jpg", "b.png"));  // no extension first
    EXPECT_THAT(sorted(3, 2),
                ::testing::ElementsAre(" a.jpg", "c", "b.png", "Zed", "alpha"));  // sizes are signed
    // Zed has the smallest Stamp, 1.
    EXPECT_EQ(sorted(1, 0).first(), "Zed");
    EXPECT_EQ(sorted(4, 0), names(rows));  // an index outside the selector leaves the order
}

}  // namespace
