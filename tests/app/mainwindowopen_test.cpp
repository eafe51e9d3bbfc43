#include "mainwindowfixture.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Started on the FTP source with files of two folders, a missing one and a text file: a.png and c.png
// alone are marked.
TEST_F(MainWindowTest, FilesToOpenAreListedOnTheDriveWithThemAloneMarked) {
    QDir(home.path()).mkpath("pics");
    QDir(home.path()).mkpath("other");
    for (const char* name : {"pics/a.png", "pics/b.jpg", "pics/c.png", "pics/notes.txt", "other/d.png"})
        makeFile(QLatin1String(name));
    writeSettings("ItemSource=1\n");
    auto w = open();
    const QString gone = home.filePath("pics/gone.png"), elsewhere = home.filePath("other/d.png");
    w->showOpenRequest(openRequestFor({home.filePath("pics/c.png"), gone, home.filePath("pics/a.png"),
                                       elsewhere, home.filePath("pics/notes.txt")}));
    EXPECT_EQ(find<QComboBox>(*w, "cbSource")->currentIndex(), 0);
    EXPECT_EQ(w->treeFolder(), home.filePath("pics"));
    EXPECT_EQ(find<QLabel>(*w, "pnlStatus")->text(), "Total items : 3 Selected items :2   Not found: \"" +
                                                         gone + "\"   Not shown, in another folder: \"" +
                                                         elsewhere +
                                                         "\"   Not among the listed images: \"notes.txt\"");
    ASSERT_TRUE(w->setTreeFolder(home.filePath("other")));  // the note goes with the folder
    EXPECT_EQ(find<QLabel>(*w, "pnlStatus")->text(), "Total items : 1 Selected items :1");
}

}  // namespace
