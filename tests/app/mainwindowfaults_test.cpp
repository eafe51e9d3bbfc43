#include "app/itemlistmodel.h"
#include "mainwindowfixture.h"
#include "support/qtprinters.h"
#include "support/scopedenvironment.h"
#include "widgets/tpicbutton.h"
#include "withoutrootfileaccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QScrollArea>
#include <QWheelEvent>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class MainWindowFaults : public MainWindowTest {
protected:
    // One notch of the wheel over the middle of a widget; whether the widget took it. One it leaves
    // goes on to the widgets around it, which is how the panel comes to scroll.
    static bool turnWheel(QWidget* over, int notches) {
        const QPointF centre = over->rect().center();
        QWheelEvent event(centre, over->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
        return event.isAccepted();
    }
};

// The wheel turns only the list with the focus; over any other it scrolls the panel instead.
TEST_F(MainWindowFaults, TheWheelTurnsOnlyTheListWithTheFocus) {
    writeSettings("ImageAsItIs=0\nImageConvertFormat=5\n");
    auto w = open();
    int tried = 0;
    for (QComboBox* list : find<QScrollArea>(*w, "sbSetup")->widget()->findChildren<QComboBox*>()) {
        if (!list->isVisibleTo(w.get()) || !list->isEnabled())
            continue;
        const int index = list->currentIndex();
        for (const int notches : {-1, 1}) {
            EXPECT_FALSE(turnWheel(list, notches)) << list->objectName().toStdString();
            EXPECT_EQ(list->currentIndex(), index) << list->objectName().toStdString();
        }
        ++tried;
    }
    EXPECT_EQ(tried, 6);

    QApplication::setActiveWindow(w.get());
    auto* format = find<QComboBox>(*w, "cbxImageConvertTo");
    format->setFocus();
    ASSERT_TRUE(format->hasFocus());
    EXPECT_TRUE(turnWheel(format, -1));
    EXPECT_EQ(format->currentIndex(), 6);
}

TEST_F(MainWindowFaults, AFileOfOtherBytesIsReportedAndNotWrittenOver) {
    QByteArray noise;
    quint32 seed = 16;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise.append(char(seed >> 24));
    }
    QDir().mkpath(config.filePath("Zelvano"));
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(noise);
    file.close();
    auto w = open();
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ElementsAre(QStringLiteral("Cannot open file \"%1\". Not a settings file; the settings of "
                                           "this run will not be saved.")
                                .arg(settingsFile())));
    EXPECT_EQ(find<QComboBox>(*w, "cbxImageConvertTo")->currentIndex(), 0);
    closeWith(*w, QMessageBox::Yes);
    EXPECT_THAT(MessageBox::takeShownTexts(), ElementsAre("Do You really want to exit now?"));
    EXPECT_EQ(settingsText(), noise);
}

// Each stored index names no entry of its list: the list shows its first-run entry, the value is
// reported and stays in the file until the user picks an entry.
TEST_F(MainWindowFaults, AnIndexOutsideItsListIsReportedAndKeptUntilChosen) {
    struct Case {
        const char* line;
        const char* list;
        int shown;
    };
    const Case cases[] = {
        {"ImageConvertFormat=99", "cbxImageConvertTo", 0},
        {"ViewMode=4", "cbxViewStyle", 0},
        {"SortBy=-1", "cbxSortBy", 0},
        {"FolderPlace=3", "cbxFolderPlace", 0},
        {"WidthUnits=7", "cbximageWidthUnits", 0},
        {"ItemSource=2", "cbSource", 0},
    };
    for (const Case& c : cases) {
        const QString line = QLatin1String(c.line);
        const QString value = line.section(u'=', 0, 0);
        writeSettings(QByteArray(c.line) + "\nDirTreeWidth=200\n");
        {
            auto w = open();
            EXPECT_THAT(MessageBox::takeShownTexts(), ElementsAre("Invalid value for '" + value + "'"));
            EXPECT_EQ(find<QComboBox>(*w, c.list)->currentIndex(), c.shown) << c.line;
            closeWith(*w, QMessageBox::Yes);
        }
        EXPECT_THAT(settingsText().toStdString(), HasSubstr(std::string(c.line) + "\n"));
        auto w = open();
        auto* list = find<QComboBox>(*w, c.list);
        list->setCurrentIndex(1);
        Q_EMIT list->activated(1);
        MessageBox::takeShownTexts();
        closeWith(*w, QMessageBox::Yes);
        MessageBox::takeShownTexts();
        EXPECT_THAT(settingsText().toStdString(), HasSubstr(value.toStdString() + "=1\n")) << c.line;
    }
}

// A size that is not a number leaves both sizes and the units list as they were.
TEST_F(MainWindowFaults, AFailedUnitsChangeKeepsTheUnitsOfTheNumbers) {
    const struct {
        const char* width;
        const char* height;
    } cases[] = {{"12abc", "480"}, {"640", "4x"}};
    for (const auto& c : cases) {
        writeSettings(QByteArray("ImageAsItIs=0\nImageWidth=") + c.width + "\nImageHeight=" + c.height +
                      "\n");
        auto w = open();
        auto* units = find<QComboBox>(*w, "cbximageWidthUnits");
        units->setCurrentIndex(1);
        Q_EMIT units->activated(1);
        EXPECT_EQ(MessageBox::takeShownTexts().size(), 1);
        EXPECT_EQ(units->currentIndex(), 0) << c.width;
        EXPECT_EQ(find<QLineEdit>(*w, "edtImageWidth")->text(), c.width);
        EXPECT_EQ(find<QLineEdit>(*w, "edtImageHeight")->text(), c.height);
        EXPECT_EQ(w->PrevWidthUnits, 0);
    }
}

// A desktop without an opener, or with one that finds no program: each way of opening a file names
// the file it could not open (the help page and the logs have windows of their own).
TEST_F(MainWindowFaults, AFileThatCannotBeOpenedIsNamed) {
    makeFile("a.jpg");
    QTemporaryDir bin;
    ScopedEnvironment environment;
    ASSERT_TRUE(environment.useFailingOpener(bin.path()));
    auto w = open();
    const auto doubleClickFirstRow = [&] {
        auto* view = find<QListView>(*w, "lvItems");
        view->setCurrentIndex(w->items()->index(0));
        Q_EMIT view->doubleClicked(w->items()->index(0));
    };
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { Q_EMIT find<TPicButton>(*w, "pbOpenFolder")->clicked(); }, program.filePath("Converted")},
        {doubleClickFirstRow, home.filePath("a.jpg")},
    };
    for (const bool withOpener : {false, true}) {
        ShellOpen::setTestMode(!withOpener);
        ShellOpen::setTestRefusal(true);
        for (const auto& [openIt, path] : cases) {
            openIt();
            ASSERT_TRUE(QTest::qWaitFor([&w] { return !w->findChild<QProcess*>("shellOpener"); }, 30000));
            EXPECT_THAT(MessageBox::takeShownTexts(),
                        ElementsAre("The desktop has no program to open \"" + path + "\"."));
        }
    }
    ShellOpen::setTestMode(true);
    EXPECT_TRUE(ShellOpen::takeOpened().isEmpty());
}

// A screen reader names every picture button of the window, those with words in their pictures by
// those words.
TEST_F(MainWindowFaults, EveryPictureButtonHasAnAccessibleName) {
    auto w = open();
    const QList<TPicButton*> buttons = w->findChildren<TPicButton*>();
    ASSERT_GT(buttons.size(), 10);
    for (const TPicButton* button : buttons)
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    EXPECT_EQ(find<TPicButton>(*w, "pbRun")->accessibleName(), "Convert");
    EXPECT_EQ(find<TPicButton>(*w, "imgFtpDirUp")->accessibleName(), "Up one folder");
}

TEST_F(MainWindowFaults, AFolderThatCannotBeReadSaysSoInTheStatusLine) {
    QDir(home.path()).mkdir("locked");
    QFile::setPermissions(home.filePath("locked"), QFile::WriteOwner | QFile::ExeOwner);
    const WithoutRootFileAccess asAnyUser;
    auto w = open();
    ASSERT_TRUE(w->setTreeFolder(home.filePath("locked")));
    EXPECT_EQ(find<QLabel>(*w, "pnlStatus")->text(),
              "Total items : 0 Selected items :0   This folder cannot be read: Permission denied");
    ASSERT_TRUE(w->setTreeFolder(home.path()));
    EXPECT_EQ(find<QLabel>(*w, "pnlStatus")->text(), "Total items : 1 Selected items :0");
    QFile::setPermissions(home.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
