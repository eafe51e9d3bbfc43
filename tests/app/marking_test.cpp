/*
 * Runs the marking helpers on copies of a four-row list that the fixture builds: checkAll,
 * uncheckAll, switchSelected and countMarked. The rules given to them are an image-extension test
 * plus a subfolder flag. Results are compared as the Marked flags in row order. The extension test
 * answers only for panel 1, so the same rules on another panel treat no file as an image.
 */
#include "app/itemmarking.h"
#include "core/imageextensions.h"

#include <gmock/gmock.h>

namespace {

ItemData row(const char* name, bool isFile, bool marked) {
    ItemData r;
    r.Name = QLatin1String(name);
    r.IsFile = isFile;
    r.Marked = marked;
    return r;
}

QList<bool> marks(const QList<ItemData>& rows) {
    QList<bool> result;
    for (const ItemData& r : rows)
        result << r.Marked;
    return result;
}

class Marking : public ::testing::Test {
protected:
    // The lambda captures this, so the rules must not outlive the fixture; panel 1 is the only
    // panel whose files can count as images.
    MarkingRules rules(bool includeSubfolders) const {
        return {[this](const QString& ext) { return isImageExtension(extensions, 1, ext); },
                includeSubfolders};
    }
    ImageExtensions extensions{QStringList{".jpg", ".png"}};
    // An image, a non-image listed through "Show all files" but marked by hand, a folder, an image.
    QList<ItemData> rows{row("a.JPG", true, false), row("c.txt", true, true), row("x", false, true),
                         row("b.png", true, false)};
};

TEST_F(Marking, CheckAllMarksImagesAndFoldersOnlyWithSubfolders) {
    QList<ItemData> without = rows;
    // With subfolders off, both images become marked, folder x goes from marked to unmarked, and
    // c.txt, which is not an image, keeps its hand-set mark.
    checkAll(without, rules(false));
    EXPECT_THAT(marks(without), ::testing::ElementsAre(true, true, false, true));  // other files keep theirs
    QList<ItemData> with = rows;
    checkAll(with, rules(true));
    EXPECT_THAT(marks(with), ::testing::ElementsAre(true, true, true, true));
    // uncheckAll takes no rules and clears every row, c.txt included.
    uncheckAll(with);
    EXPECT_EQ(countMarked(with), 0);
}

TEST_F(Marking, SwitchSelectedInvertsOnlyMarkableSelectedRows) {
    QList<ItemData> switched = rows;
    // Rows 0 to 2 with subfolders off: a.JPG flips from false to true, c.txt is no image and the
    // folder is not markable, so both keep true, and b.png is not selected.
    switchSelected(switched, {0, 1, 2}, rules(false));
    EXPECT_THAT(marks(switched), ::testing::ElementsAre(true, true, true, false));  // c.txt and x left alone
    // With subfolders on, a.JPG flips back to false and folder x flips from true to false, while
    // c.txt still keeps its mark.
    switchSelected(switched, {0, 1, 2}, rules(true));
    EXPECT_THAT(marks(switched), ::testing::ElementsAre(false, true, false, false));
}

TEST_F(Marking, SwitchingTheSameSelectionTwiceRestoresTheMarks) {
    QList<ItemData> twice = rows;
    switchSelected(twice, {0, 2, 3}, rules(true));
    EXPECT_NE(marks(twice), marks(rows));
    switchSelected(twice, {0, 2, 3}, rules(true));
    EXPECT_EQ(marks(twice), marks(rows));
}

TEST_F(Marking, SwitchSelectedWithNothingOrOutOfRangeChangesNothing) {
    QList<ItemData> same = rows;
    switchSelected(same, {}, rules(true));
    switchSelected(same, {-1, 4}, rules(true));
    EXPECT_EQ(marks(same), marks(rows));
}

TEST_F(Marking, NoFileIsAnImageOutsideTheImagesPanel) {
    // ".Jpg" matches ".jpg", so the extension test ignores case, yet panels 0 and 2 answer false
    // for the same text.
    EXPECT_TRUE(isImageExtension(extensions, 1, ".Jpg"));
    EXPECT_FALSE(isImageExtension(extensions, 2, ".JPG"));
    EXPECT_FALSE(isImageExtension(extensions, 0, ".JPG"));
    QList<ItemData> audio = rows;
    const MarkingRules panelTwo{[this](const QString& ext) { return isImageExtension(extensions, 2, ext); },
                                false};
    checkAll(audio, panelTwo);
    EXPECT_EQ(countMarked(audio), 1);  // only c.txt's own mark is left
}

TEST(StatusLine, CountsRowsAndMarks) {
    // The exact spacing is part of the expected text: a space on both sides of the first colon,
    // none after the second.
    EXPECT_EQ(itemStatusText(12, 3), "Total items : 12 Selected items :3");
    EXPECT_EQ(itemStatusText(5, 0), "Total items : 5 Selected items :0");
}

}  // namespace
