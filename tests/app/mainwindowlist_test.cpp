/*
 * Drives the main window's item list over a home folder with three files and a subfolder: order,
 * marks, marking commands, double-clicks and folders that vanish, plus which source shows which
 * panel. MainWindowRules has no extra files and checks the option widgets: which ones are enabled
 * together, unit conversion of the image size, input filtering and layout sizes. Both fixtures
 * start from MainWindowTest, and each test writes its settings before open().
 */
#include "app/itemlistmodel.h"
#include "core/imageextensions.h"
#include "core/locallisting.h"
#include "mainwindowfixture.h"
#include "support/qtprinters.h"
#include "widgets/tpicbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gmock/gmock.h>

namespace {

QStringList names(const QList<ItemData>& rows) {
    QStringList result;
    for (const ItemData& row : rows)
        result << row.Name;
    return result;
}

class MainWindowList : public MainWindowTest {
protected:
    // Three top-level files of different sizes plus sub with three pictures and the folder deeper.
    // The order after sort key 3 further down, a.JPG, c.txt, b.png, follows these sizes (10, 20,
    // 30) and not the names.
    void SetUp() override {
        MainWindowTest::SetUp();
        QDir(home.path()).mkpath("sub/deeper");
        makeFile("b.png", 30);
        makeFile("a.JPG", 10);
        makeFile("c.txt", 20);
        makeFile("sub/big.png", 900);
        makeFile("sub/small.png", 1);
        makeFile("sub/mid.jpg", 50);
    }
    QString status(TfrmMain& w) { return find<QLabel>(w, "pnlStatus")->text(); }
    QListView* view(TfrmMain& w) { return find<QListView>(w, "lvItems"); }
    // Clears the selection, then adds the row of each name. An unknown name stops only this helper
    // (ASSERT returns from it), and the test then goes on.
    void select(TfrmMain& w, const QStringList& rows) {
        QListView* v = view(w);
        v->clearSelection();
        for (const QString& name : rows) {
            const qsizetype at = names(w.items()->rows()).indexOf(name);
            ASSERT_GE(at, 0) << name.toStdString();
            v->selectionModel()->select(w.items()->index(int(at)), QItemSelectionModel::Select);
        }
    }
    QStringList marked(TfrmMain& w) {
        QStringList result;
        for (const ItemData& row : w.items()->rows())
            if (row.Marked)
                result << row.Name;
        return result;
    }
};

TEST_F(MainWindowList, ListsSortedWithTheInitialMarks) {
    writeSettings("FolderPlace=1\n");
    auto w = open();
    // c.txt is not listed until the full list mode is on; with FolderPlace=1, sub comes before the
    // files.
    EXPECT_THAT(names(w->items()->rows()), ::testing::ElementsAre("sub", "a.JPG", "b.png"));
    EXPECT_THAT(marked(*w), ::testing::ElementsAre("a.JPG", "b.png"));
    find<QCheckBox>(*w, "cbFullListMode")->setChecked(true);
    EXPECT_THAT(names(w->items()->rows()), ::testing::ElementsAre("sub", "a.JPG", "b.png", "c.txt"));
    EXPECT_EQ(status(*w), "Total items : 4 Selected items :2");
    find<QCheckBox>(*w, "cbIncludeSubfolder")->setChecked(true);
    // Turning on the subfolder option also marks the folder row.
    EXPECT_THAT(marked(*w), ::testing::ElementsAre("sub", "a.JPG", "b.png"));
    EXPECT_THAT(w->iconExtensions(), ::testing::UnorderedElementsAre(".JPG", ".PNG", ".TXT"));
}

// Names equal but for letter case are ordered by the locale's collation, where (in US English) a small
// letter comes before its capital; compared without case they would keep the folder's own order.
TEST_F(MainWindowList, NamesDifferingInCaseAloneSortAsTheLocaleCollates) {
    QDir(home.path()).mkdir("cases");
    for (const char* name : {"B.png", "a.png", "C.png", "b.png", "A.png", "c.png", "D.png", "d.png"})
        makeFile(QStringLiteral("cases/") + QLatin1String(name));
    auto w = open();
    ASSERT_TRUE(w->setTreeFolder(home.filePath("cases")));
    EXPECT_THAT(names(w->items()->rows()), ::testing::ElementsAre("a.png", "A.png", "b.png", "B.png", "c.png",
                                                                  "C.png", "d.png", "D.png"));
}

TEST_F(MainWindowList, ChangingTheSortKeyWaitsForTheNextSortedRefresh) {
    auto w = open();
    find<QComboBox>(*w, "cbxSortBy")->setCurrentIndex(3);
    Q_EMIT find<QComboBox>(*w, "cbxSortBy")->activated(3);
    // Changing the sort key alone leaves the old order; the full-list refresh on the next line
    // applies it.
    EXPECT_THAT(names(w->items()->rows()), ::testing::ElementsAre("a.JPG", "b.png", "sub"));
    find<QCheckBox>(*w, "cbFullListMode")->setChecked(true);
    EXPECT_THAT(names(w->items()->rows()), ::testing::ElementsAre("sub", "a.JPG", "c.txt", "b.png"));
}

TEST_F(MainWindowList, MarkingCommandsFollowTheSubfolderOption) {
    writeSettings("FullListMode=1\n");
    auto w = open();
    trigger(*w, "acUncheckAll");
    EXPECT_EQ(status(*w), "Total items : 4 Selected items :0");
    trigger(*w, "acCheckAll");
    EXPECT_THAT(marked(*w), ::testing::UnorderedElementsAre("a.JPG", "b.png"));
    select(*w, {"a.JPG", "c.txt", "sub"});
    trigger(*w, "acSwitchSelected");
    // Switching on a.JPG, c.txt and sub unmarks a.JPG only, leaving b.png, which the status line
    // counts as 1.
    EXPECT_THAT(marked(*w), ::testing::ElementsAre("b.png"));  // c.txt and the folder are left alone
    EXPECT_EQ(status(*w), "Total items : 4 Selected items :1");
    find<QCheckBox>(*w, "cbIncludeSubfolder")->setChecked(true);
    select(*w, {"sub", "c.txt"});
    trigger(*w, "acSwitchSelected");
    trigger(*w, "acSwitchSelected");
    trigger(*w, "acSwitchSelected");
    EXPECT_THAT(marked(*w), ::testing::UnorderedElementsAre("a.JPG", "b.png"));
    view(*w)->clearSelection();
    trigger(*w, "acSwitchSelected");
    // With nothing selected, the switch changes no mark, and the count stays at the two marked
    // rows.
    EXPECT_EQ(status(*w), "Total items : 4 Selected items :2");
}

TEST_F(MainWindowList, DoubleClickEntersAFolderInTheFileSystemsOrder) {
    writeSettings("SortBy=3\n");
    auto w = open();
    select(*w, {"sub"});
    Q_EMIT view(*w)->doubleClicked(view(*w)->currentIndex());
    EXPECT_EQ(w->treeFolder(), home.filePath("sub"));
    const QList<ItemData> unsorted =
        listLocalFolder(w->treeFolder(), ImageExtensions::load(program.filePath("img_ext.lst")), {});
    // Entering a folder by double-click lists it in listLocalFolder's own order although SortBy=3
    // is set.
    EXPECT_EQ(names(w->items()->rows()), names(unsorted));
    EXPECT_EQ(w->items()->rows().first().FullPath, home.filePath("sub") + "/" + unsorted.first().Name);
}

TEST_F(MainWindowList, DoubleClickOpensAFile) {
    auto w = open();
    select(*w, {"b.png"});
    Q_EMIT view(*w)->doubleClicked(view(*w)->currentIndex());
    // In test mode ShellOpen records the file's URL instead of opening it.
    EXPECT_THAT(ShellOpen::takeOpened(), ::testing::ElementsAre(QUrl::fromLocalFile(home.filePath("b.png"))));
}

TEST_F(MainWindowList, AFolderThatVanishedIsReportedAndTheListStays) {
    auto w = open();
    ASSERT_TRUE(QDir(home.filePath("sub")).removeRecursively());
    select(*w, {"sub"});
    Q_EMIT view(*w)->doubleClicked(view(*w)->currentIndex());
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ::testing::ElementsAre(QStringLiteral("Error setting path: \"%1/sub\"").arg(home.path())));
    // The error leaves the three earlier rows in place, and setTreeFolder then refuses the path as
    // well.
    EXPECT_EQ(w->items()->rowCount(), 3);
    EXPECT_FALSE(w->setTreeFolder(home.filePath("sub")));
}

TEST_F(MainWindowList, TheListedFolderVanishingLeavesAnEmptyList) {
    auto w = open();
    ASSERT_TRUE(w->setTreeFolder(home.filePath("sub")));
    // sub lists big.png, small.png, mid.jpg and the folder deeper: 4 rows.
    ASSERT_EQ(w->items()->rowCount(), 4);
    ASSERT_TRUE(QDir(home.filePath("sub")).removeRecursively());
    find<QCheckBox>(*w, "cbFullListMode")->setChecked(true);
    // The refresh after the folder vanished empties the list quietly; the next lines check for no
    // message.
    EXPECT_EQ(w->items()->rowCount(), 0);
    EXPECT_EQ(status(*w), "Total items : 0 Selected items :0");
    EXPECT_TRUE(MessageBox::takeShownTexts().isEmpty());
}

TEST_F(MainWindowList, StartingOnTheFtpSourceListsNothing) {
    writeSettings("ItemSource=1\n");
    auto w = open();
    EXPECT_TRUE(find<QWidget>(*w, "pnlFTP")->isVisible());
    EXPECT_FALSE(find<QWidget>(*w, "stvDirectory")->isVisible());
    EXPECT_EQ(w->items()->rowCount(), 0);
    // The local folder is kept while the FTP source lists nothing.
    EXPECT_EQ(w->treeFolder(), home.path());  // kept for the next switch to "Drive"
}

class MainWindowRules : public MainWindowTest {};

TEST_F(MainWindowRules, OnlyTheTiffFormatOffersTheSingleFile) {
    auto w = open();
    auto* format = find<QComboBox>(*w, "cbxImageConvertTo");
    auto* single = find<QCheckBox>(*w, "cbxSaveToTiff");
    format->setCurrentIndex(12);
    Q_EMIT format->activated(12);
    single->setChecked(true);
    EXPECT_TRUE(find<QComboBox>(*w, "cbxMultiBitmapSaving")->isEnabled());
    format->setCurrentIndex(10);
    Q_EMIT format->activated(10);
    // Leaving format 12 clears and disables the single-file box; returning to it enables the box
    // again but does not restore the tick.
    EXPECT_FALSE(single->isChecked());
    EXPECT_FALSE(single->isEnabled());
    format->setCurrentIndex(12);
    Q_EMIT format->activated(12);
    EXPECT_TRUE(single->isEnabled());
    EXPECT_FALSE(single->isChecked());
}

TEST_F(MainWindowRules, SwitchingSaveConvertedOffRestoresAndCreatesTheDefaultFolder) {
    auto w = open();
    auto* move = find<QCheckBox>(*w, "cbxMoveConverted");
    auto* path = find<QLineEdit>(*w, "edtConvMovePath");
    move->setChecked(true);
    EXPECT_TRUE(find<QWidget>(*w, "imgGetMoveFolder")->isEnabled());
    path->setText(home.path());
    ASSERT_TRUE(QDir(program.filePath("Converted")).removeRecursively());
    move->setChecked(false);
    // Unticking puts back the folder "Converted" in the program folder and recreates it, since it
    // was removed just before.
    EXPECT_EQ(path->text(), program.filePath("Converted"));
    EXPECT_TRUE(QFileInfo(program.filePath("Converted")).isDir());
    EXPECT_FALSE(find<QWidget>(*w, "imgGetMoveFolder")->isEnabled());
}

TEST_F(MainWindowRules, UnitsConvertBothSizesByWayOfPixels) {
    auto w = open();
    find<QCheckBox>(*w, "cbxImageAsItIs")->setChecked(false);
    auto* units = find<QComboBox>(*w, "cbximageWidthUnits");
    auto* width = find<QLineEdit>(*w, "edtImageWidth");
    auto* height = find<QLineEdit>(*w, "edtImageHeight");
    EXPECT_TRUE(width->isEnabled());
    units->setCurrentIndex(1);
    Q_EMIT units->activated(1);
    // Traced from 640 by 480 pixels: 8.89 and 6.67 under units 1, then 22.86 and 17.14 under units
    // 2, each pair in the ratio 640:480. Conversions go by way of pixels.
    EXPECT_EQ(width->text(), "8.89");
    EXPECT_EQ(height->text(), "6.67");
    units->setCurrentIndex(2);
    Q_EMIT units->activated(2);
    EXPECT_EQ(width->text(), "22.86");
    width->setText("abc");
    units->setCurrentIndex(0);
    Q_EMIT units->activated(0);
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ::testing::ElementsAre("'abc' is not a valid floating point value"));
    // The invalid width stops the conversion before the height, so the height keeps its value in
    // units 2.
    EXPECT_EQ(height->text(), "17.14");  // the conversion stopped at the width
    width->setText("22.86");
    EXPECT_EQ(units->currentIndex(), 2);  // back to the units the sizes are in
    units->setCurrentIndex(0);
    Q_EMIT units->activated(0);
    // Converting 22.86 from units 2 back to pixels gives the starting width of 640.
    EXPECT_EQ(width->text(), "640");
}

TEST_F(MainWindowRules, SizeFieldsTakeOneDecimalSeparatorOutsidePixels) {
    auto w = open();
    find<QCheckBox>(*w, "cbxImageAsItIs")->setChecked(false);
    auto* width = find<QLineEdit>(*w, "edtImageWidth");
    width->clear();
    QTest::keyClicks(width, "8.5.2");
    // Pixels take no decimal separator, so the dots of "8.5.2" are dropped.
    EXPECT_EQ(width->text(), "852");
    find<QComboBox>(*w, "cbximageWidthUnits")->setCurrentIndex(1);
    width->clear();
    QTest::keyClicks(width, "8.5.2x");
    // Outside pixels the first separator is kept and later ones are dropped, as is the letter:
    // "8.5.2x" becomes "8.52".
    EXPECT_EQ(width->text(), "8.52");
    QTest::keyClick(width, Qt::Key_Backspace);
    EXPECT_EQ(width->text(), "8.5");
}

TEST_F(MainWindowRules, ExitStaysAtTheRightEndOfTheBar) {
    auto w = open();
    for (int width : {955, 1400, 640}) {
        w->resize(width, 600);
        QApplication::processEvents();
        QWidget* bar = find<QWidget>(*w, "Panel2");
        QWidget* exit = find<QWidget>(*w, "pbExit");
        // At all three widths, even below the width the layout starts from, the Exit button ends 7
        // pixels before the bar's right edge.
        EXPECT_EQ(exit->geometry().left(), bar->width() - exit->width() - 7) << width;
    }
}

TEST_F(MainWindowRules, TheLayoutFitsTheSmallestWindow) {
    auto w = open();
    EXPECT_EQ(w->minimumSize(), QSize(600, 490));
    EXPECT_LE(w->minimumSizeHint().width(), 600);
    EXPECT_LE(w->minimumSizeHint().height(), 490);
}

TEST_F(MainWindowRules, TheFtpSourceShowsThePathBarInsteadOfTheTree) {
    makeFile("a.jpg");
    auto w = open();
    auto* source = find<QComboBox>(*w, "cbSource");
    source->setCurrentIndex(1);
    Q_EMIT source->activated(1);
    EXPECT_TRUE(find<QWidget>(*w, "pnlFTP")->isVisible());
    EXPECT_FALSE(find<QWidget>(*w, "stvDirectory")->isVisible());
    EXPECT_EQ(w->items()->rowCount(), 0);
    source->setCurrentIndex(0);
    Q_EMIT source->activated(0);
    // Switching back to the local source lists the folder again; a.jpg is the only file this
    // fixture has.
    EXPECT_EQ(w->items()->rowCount(), 1);
}

}  // namespace
