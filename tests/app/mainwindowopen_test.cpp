#include "app/itemlistmodel.h"
#include "mainwindowfixture.h"

#include <QComboBox>
#include <QLabel>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

class MainWindowOpen : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QDir(home.path()).mkpath("pics");
        QDir(home.path()).mkpath("other");
        for (const char* name : {"pics/a.png", "pics/b.jpg", "pics/c.png", "pics/notes.txt", "other/d.png"})
            makeFile(QLatin1String(name));
    }
    QString status(TfrmMain& w) { return find<QLabel>(w, "pnlStatus")->text(); }
    QStringList marked(TfrmMain& w) {
        QStringList result;
        for (const ItemData& row : w.items()->rows())
            if (row.Marked)
                result << row.Name;
        result.sort();
        return result;
    }
};

TEST_F(MainWindowOpen, FilesAreListedInTheirFolderWithThemAloneMarked) {
    auto w = open();
    const QString missing = home.filePath("pics/gone.png");
    const QString elsewhere = home.filePath("other/d.png");
    w->showOpenRequest(openRequestFor({home.filePath("pics/c.png"), missing, home.filePath("pics/a.png"),
                                       elsewhere, home.filePath("pics/notes.txt")}));
    EXPECT_EQ(w->treeFolder(), home.filePath("pics"));
    EXPECT_EQ(w->items()->rowCount(), 3);
    EXPECT_THAT(marked(*w), ElementsAre("a.png", "c.png"));
    const QString notes = "   Not found: \"" + missing + "\"   Not shown, in another folder: \"" + elsewhere +
                          "\"   Not among the listed images: \"notes.txt\"";
    EXPECT_EQ(status(*w), "Total items : 3 Selected items :2" + notes);
    trigger(*w, "acCheckAll");  // the note stays while the folder is listed
    EXPECT_EQ(status(*w), "Total items : 3 Selected items :3" + notes);
    ASSERT_TRUE(w->setTreeFolder(home.filePath("other")));
    EXPECT_EQ(status(*w), "Total items : 1 Selected items :1");
}

TEST_F(MainWindowOpen, AFolderIsListedOnTheDriveSourceWithItsOwnMarks) {
    writeSettings("ItemSource=1\n");
    auto w = open();
    w->showOpenRequest(openRequestFor({home.filePath("pics")}));
    EXPECT_EQ(find<QComboBox>(*w, "cbSource")->currentIndex(), 0);
    EXPECT_TRUE(find<QWidget>(*w, "stvDirectory")->isVisible());
    EXPECT_THAT(marked(*w), ElementsAre("a.png", "b.jpg", "c.png"));
    EXPECT_EQ(status(*w), "Total items : 3 Selected items :3");
}

TEST_F(MainWindowOpen, OnlyMissingPathsLeaveTheLastFolderListed) {
    auto w = open();
    const QString gone = home.filePath("gone");
    w->showOpenRequest(openRequestFor({gone}));
    EXPECT_EQ(w->treeFolder(), home.path());
    EXPECT_EQ(status(*w), "Total items : 2 Selected items :0   Not found: \"" + gone + "\"");
}

}  // namespace
