/*
 * Tests of how the main window loads, shows and writes back its settings. Each test sets up a
 * settings text with the fixture's writeSettings and opens a window with open(). It then checks
 * widget states, or the texts that MessageBox::takeShownTexts collects, and closes with closeWith
 * and an answer to the exit question. settingsText then shows what was written. The cases cover a
 * first run, a read-only program folder, a restart, a missing secret store, values of the wrong
 * type, missing program files, and a store that cannot be read.
 */
#include "app/itemlistmodel.h"
#include "mainwindowfixture.h"
#include "support/qtprinters.h"
#include "support/scopedenvironment.h"
#include "withoutrootfileaccess.h"

#include "widgets/modalrunner.h"
#include "widgets/tpicbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSpinBox>

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

// Adds nothing to MainWindowTest; it only gives these tests their own suite name.
class MainWindowSettings : public MainWindowTest {};

// No settings file exists, so every value comes from the defaults; home holds one file and one
// folder, and both count as rows.
TEST_F(MainWindowSettings, AFirstRunShowsTheDefaultsAndListsTheHomeFolder) {
    makeFile("a.jpg");
    QDir(home.path()).mkdir("x");
    auto w = open();
    EXPECT_EQ(w->treeFolder(), home.path());
    EXPECT_EQ(w->items()->rowCount(), 2);
    // The test's program folder has no keychain module: the status line also says that no store answered.
    EXPECT_EQ(find<QLabel>(*w, "pnlStatus")->text(),
              "Total items : 2 Selected items :1   No secret store answered: FTP passwords stay in the "
              "settings file.");
    // The first-run folders go into the program folder and must exist on disk, not only in the
    // fields.
    EXPECT_EQ(find<QLineEdit>(*w, "edtConvMovePath")->text(), program.filePath("Converted"));
    EXPECT_EQ(find<QLineEdit>(*w, "edtDownSavePath")->text(), program.filePath("Downloaded"));
    EXPECT_TRUE(QFileInfo(program.filePath("Converted")).isDir());
    EXPECT_TRUE(QFileInfo(program.filePath("Downloaded")).isDir());
    EXPECT_TRUE(find<QWidget>(*w, "pbRun")->isEnabled());
    EXPECT_TRUE(find<QCheckBox>(*w, "cbxImageAsItIs")->isChecked());
    EXPECT_FALSE(find<QLineEdit>(*w, "edtImageWidth")->isEnabled());
    EXPECT_FALSE(find<QWidget>(*w, "imgGetMoveFolder")->isEnabled());
    EXPECT_FALSE(find<QWidget>(*w, "pbDisconnect")->isVisible());
    EXPECT_FALSE(find<QWidget>(*w, "pnlFTP")->isVisible());
    // takeShownTexts also empties the list, as the two calls in
    // AStoreThatCannotBeReadIsNotSavedAtTheExit show, so an empty result means no message at all
    // during the load.
    EXPECT_TRUE(MessageBox::takeShownTexts().isEmpty());
}

// An installed program folder cannot be written by its users: the first-run folders go to the
// user's pictures folder and the logs to the user's state folder.
TEST_F(MainWindowSettings, AReadOnlyProgramFolderSendsTheFirstRunFoldersAndLogsToTheUsersPlaces) {
    // Restores the environment when the test ends; with both variables unset the window falls back
    // to the default places under the fixture's home.
    ScopedEnvironment environment;
    environment.unset("XDG_CONFIG_HOME");
    environment.unset("XDG_STATE_HOME");
    // The owner loses the write bit, so nothing can be created in the program folder.
    QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner);
    {
        // Confined to this block, so the window is closed before the write bit comes back.
        const WithoutRootFileAccess asAnyUser;
        auto w = open();
        EXPECT_EQ(find<QLineEdit>(*w, "edtConvMovePath")->text(), home.filePath("Pictures/Converted"));
        EXPECT_EQ(find<QLineEdit>(*w, "edtDownSavePath")->text(), home.filePath("Pictures/Downloaded"));
        EXPECT_TRUE(QFileInfo(home.filePath("Pictures/Converted")).isDir());
        EXPECT_THAT(find<QCheckBox>(*w, "cbViewLog")->toolTip().toStdString(),
                    HasSubstr(home.filePath(".local/state/Zelvano/").toStdString()));
        EXPECT_TRUE(MessageBox::takeShownTexts().isEmpty());
    }
    // Writing is restored so the folder can be listed and removed; "images" alone in it proves
    // neither first-run folder was made there.
    QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"images"});
}

// The first window is closed with Yes and destroyed at the end of its block before the second one
// reads the same file.
TEST_F(MainWindowSettings, OptionsSurviveARestart) {
    QDir(home.path()).mkpath("photos/2025");
    {
        auto w = open();
        ASSERT_TRUE(w->setTreeFolder(home.filePath("photos/2025")));
        auto* style = find<QComboBox>(*w, "cbxViewStyle");
        style->setCurrentIndex(2);
        Q_EMIT style->activated(2);
        find<QComboBox>(*w, "cbxSortBy")->setCurrentIndex(3);
        find<QCheckBox>(*w, "cbFullListMode")->setChecked(true);
        find<QCheckBox>(*w, "cbCenterHorisontally")->setChecked(true);
        auto* format = find<QComboBox>(*w, "cbxImageConvertTo");
        format->setCurrentIndex(12);
        Q_EMIT format->activated(12);
        find<QCheckBox>(*w, "cbxSaveToTiff")->setChecked(true);
        find<QCheckBox>(*w, "cbxImageAsItIs")->setChecked(false);
        find<QLineEdit>(*w, "edtImageWidth")->setText("800");
        w->resize(700, 520);
        closeWith(*w, QMessageBox::Yes);
        EXPECT_FALSE(w->isVisible());
    }
    // The written file may be read and written only by its owner, with no bits for group or
    // others.
    EXPECT_EQ(QFile::permissions(settingsFile()),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    auto w = open();
    EXPECT_EQ(w->treeFolder(), home.filePath("photos/2025"));
    EXPECT_EQ(find<QComboBox>(*w, "cbxViewStyle")->currentIndex(), 2);
    // The view's flow proves style 2 reached the list itself, not only the combo box.
    EXPECT_EQ(find<QListView>(*w, "lvItems")->flow(), QListView::TopToBottom);
    EXPECT_EQ(find<QComboBox>(*w, "cbxSortBy")->currentIndex(), 3);
    EXPECT_TRUE(find<QCheckBox>(*w, "cbFullListMode")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(*w, "cbCenterHorisontally")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(*w, "cbxSaveToTiff")->isChecked());
    // Enabled because cbxImageAsItIs was cleared before the restart.
    EXPECT_TRUE(find<QLineEdit>(*w, "edtImageWidth")->isEnabled());
    EXPECT_EQ(find<QLineEdit>(*w, "edtImageWidth")->text(), "800");
    EXPECT_EQ(w->size(), QSize(700, 520));
}

// The keychain module beside the program finds no session bus to reach a secret store on.
TEST_F(MainWindowSettings, WithoutASecretStoreThePasswordsStayInTheFileAndTheStatusLineSaysSo) {
    // Without a session bus or display address, the keychain module copied into the program folder
    // loads but reaches no store.
    ScopedEnvironment environment;
    environment.unset("DBUS_SESSION_BUS_ADDRESS");
    environment.unset("DISPLAY");
    ASSERT_TRUE(
        QFile::copy(VANTORIX_PROGRAM_DIR "/vantorix-keychain.so", program.filePath("vantorix-keychain.so")));
    writeSettings("DownFTPPass=secret\n");
    auto w = open();
    auto* status = find<QLabel>(*w, "pnlStatus");
    EXPECT_THAT(status->text().toStdString(),
                HasSubstr("No secret store answered: FTP passwords stay in the settings file."));
    closeWith(*w, QMessageBox::Yes);
    // Closing writes the passwords again but does not add a second notice to the status line.
    EXPECT_EQ(status->text().count("secret store"), 1);
    EXPECT_TRUE(settingsText().contains("DownFTPPass=secret")) << settingsText().toStdString();
}

// With No the window stays and no settings file is created, not even an empty one.
TEST_F(MainWindowSettings, AnsweringNoKeepsTheWindowAndWritesNothing) {
    auto w = open();
    closeWith(*w, QMessageBox::No);
    EXPECT_TRUE(w->isVisible());
    EXPECT_THAT(MessageBox::takeShownTexts(), ::testing::ElementsAre("Do You really want to exit now?"));
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

// With format 12 the stored SaveToTiff=1 is kept and editable, and cbxMultiBitmapSaving is
// disabled at row 0; with format 3 the same stored value loads cleared and disabled.
TEST_F(MainWindowSettings, SingleTiffLoadsOnlyWithTheTiffFormat) {
    writeSettings("ImageConvertFormat=12\nSaveToTiff=1\n");
    {
        auto w = open();
        EXPECT_TRUE(find<QCheckBox>(*w, "cbxSaveToTiff")->isChecked());
        EXPECT_TRUE(find<QCheckBox>(*w, "cbxSaveToTiff")->isEnabled());
        EXPECT_FALSE(find<QComboBox>(*w, "cbxMultiBitmapSaving")->isEnabled());
        EXPECT_EQ(find<QComboBox>(*w, "cbxMultiBitmapSaving")->currentIndex(), 0);
    }
    writeSettings("ImageConvertFormat=3\nSaveToTiff=1\n");
    auto w = open();
    EXPECT_FALSE(find<QCheckBox>(*w, "cbxSaveToTiff")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(*w, "cbxSaveToTiff")->isEnabled());
}

// "Quality :" loads with the settings, is offered for the lossy rows only and names its two words; a
// value it does not know shows as the default and stays in the file for the user to mend.
TEST_F(MainWindowSettings, TheQualityLoadsAndIsOfferedForTheLossyRowsOnly) {
    // Each row gives the settings text, whether the quality box is enabled, the text it shows and
    // the value expected in the file afterwards; in every row the written value equals the stored
    // one, including format 8, where the box is disabled but still shows and keeps 90.
    const struct {
        QByteArray settings;
        bool enabled;
        QString text;
        QByteArray written;
    } cases[] = {
        {"ImageConvertFormat=14\nImageConvertQuality=40\n", true, "40", "40"},
        {"ImageConvertFormat=15\nImageConvertQuality=101\n", true, "Lossless", "101"},
        {"ImageConvertFormat=3\nImageConvertQuality=102\n", true, "Default", "102"},
        {"ImageConvertFormat=8\nImageConvertQuality=90\n", false, "90", "90"},
    };
    // Each case rewrites the file and opens a fresh window; SCOPED_TRACE tags a failure with the
    // settings text of its case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        writeSettings(c.settings);
        auto w = open();
        auto* quality = find<QSpinBox>(*w, "edtImageQuality");
        EXPECT_EQ(quality->isEnabled(), c.enabled);
        EXPECT_EQ(quality->text(), c.text);
        closeWith(*w, QMessageBox::Yes);
        EXPECT_TRUE(settingsText().contains("ImageConvertQuality=" + c.written + "\n"));
    }
}

// "Remove location and camera data" loads with the settings and is written back; a settings file from
// before the option loads with it off.
TEST_F(MainWindowSettings, RemovingPhotoDataLoadsOffFromAnOlderFileAndIsWrittenBack) {
    // The first row lacks ImageConvertStripMetadata, so the box loads off and closing adds the key
    // as 0.
    const struct {
        QByteArray settings;
        bool checked;
        QByteArray written;
    } cases[] = {
        {"ImageConvertFormat=3\nImageConvertQuality=40\n", false, "0"},
        {"ImageConvertStripMetadata=1\n", true, "1"},
        {"ImageConvertStripMetadata=0\n", false, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        writeSettings(c.settings);
        auto w = open();
        auto* box = find<QCheckBox>(*w, "cbxStripMetadata");
        EXPECT_EQ(box->text(), "Remove location and camera data");
        EXPECT_EQ(box->isChecked(), c.checked);
        closeWith(*w, QMessageBox::Yes);
        EXPECT_TRUE(settingsText().contains("ImageConvertStripMetadata=" + c.written + "\n"));
    }
}

// "Work only on this run's files" of the download settings: off from a settings file that lacks it,
// stored as soon as the dialog is confirmed, left as stored by Cancel.
TEST_F(MainWindowSettings, WorkingOnlyOnThisRunsFilesIsOffInAnOlderFileAndStoredOnConfirm) {
    // The handler toggles the box and presses the given button: the first row goes from off to on
    // and confirms (1), the second from on to off and confirms (0), the third toggles but cancels,
    // so 1 stays.
    const struct {
        QByteArray settings;
        bool checked;
        const char* button;
        QByteArray written;
    } cases[] = {
        {"DownOwerOldFiles=1\n", false, "pbtnChoose", "DownOnlyRunFiles=1\n"},
        {"DownOnlyRunFiles=1\n", true, "pbtnChoose", "DownOnlyRunFiles=0\n"},
        {"DownOnlyRunFiles=1\n", true, "pbtnCancel", "DownOnlyRunFiles=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.toStdString() + c.button);
        writeSettings(c.settings);
        auto w = open();
        // Set before the click that opens the download settings dialog, so it receives that
        // dialog.
        ModalRunner::setNextHandler([&](QDialog& dialog) {
            auto* box = dialog.findChild<QCheckBox*>("cbOnlyRunFiles");
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "Work only on this run's files");
            EXPECT_EQ(box->isChecked(), c.checked);
            box->toggle();
            Q_EMIT dialog.findChild<TPicButton*>(c.button)->clicked();
        });
        Q_EMIT find<TPicButton>(*w, "pbDownFTPSettings")->clicked();
        // Checked before the window closes: confirming the dialog writes the file on its own.
        EXPECT_TRUE(settingsText().contains(c.written)) << settingsText().toStdString();
        closeWith(*w, QMessageBox::Yes);
        EXPECT_TRUE(settingsText().contains(c.written));
    }
}

// FullListMode=2 loads as checked and is written back as 1, and the unreadable UpFTPPort=abc is
// written as 21; the maximized window stores WindowState=1 but keeps WindowWidth=700 from before
// it was maximized.
TEST_F(MainWindowSettings, ClosingMaximizedKeepsTheLastNormalBounds) {
    writeSettings("WindowWidth=700\nWindowHeight=500\nFullListMode=2\nUpFTPPort=abc\n");
    auto w = open();
    EXPECT_TRUE(find<QCheckBox>(*w, "cbFullListMode")->isChecked());
    w->showMaximized();
    ASSERT_TRUE(w->isMaximized());
    closeWith(*w, QMessageBox::Yes);
    const QByteArray text = settingsText();
    EXPECT_THAT(text.toStdString(), HasSubstr("WindowState=1"));
    EXPECT_THAT(text.toStdString(), HasSubstr("WindowWidth=700"));
    EXPECT_THAT(text.toStdString(), HasSubstr("UpFTPPort=21\n"));
    EXPECT_THAT(text.toStdString(), HasSubstr("FullListMode=1"));
}

// With panel 2 only the folder x is listed, not a.jpg, and the panel number is written back at
// exit.
TEST_F(MainWindowSettings, PanelTwoListsNoImagesAndIsKept) {
    makeFile("a.jpg");
    QDir(home.path()).mkdir("x");
    writeSettings("CurrSetupPanel=2\n");
    auto w = open();
    ASSERT_EQ(w->items()->rowCount(), 1);
    EXPECT_EQ(w->items()->rows().first().Name, "x");
    closeWith(*w, QMessageBox::Yes);
    EXPECT_THAT(settingsText().toStdString(), HasSubstr("CurrSetupPanel=2"));
}

// Reset returns the tree to home, disables cbxSaveToTiff and the width field, and sets the width
// to 640, while the log box stays on. At exit the log, printing and FTP values keep their stored
// text, and the other options listed are written as 0.
TEST_F(MainWindowSettings, ResetKeepsLogPrintingAndFtpValuesUntilTheExit) {
    writeSettings(
        "ViewLog=1\nIPRFitImage=1\nUpFTPHost=ftp.example\nViewMode=2\nImageConvertFormat=12\n"
        "SaveToTiff=1\nFullListMode=1\nImageAsItIs=0\nWidthUnits=1\nImageWidth=3\nItemSource=0\n");
    auto w = open();
    Q_EMIT find<TPicButton>(*w, "sbtnResetSettings")->clicked();
    EXPECT_EQ(w->treeFolder(), home.path());
    EXPECT_FALSE(find<QCheckBox>(*w, "cbxSaveToTiff")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>(*w, "edtImageWidth")->isEnabled());
    EXPECT_EQ(find<QLineEdit>(*w, "edtImageWidth")->text(), "640");
    EXPECT_TRUE(find<QCheckBox>(*w, "cbViewLog")->isChecked());
    closeWith(*w, QMessageBox::Yes);
    const std::string text = settingsText().toStdString();
    for (const char* line : {"ViewLog=1", "IPRFitImage=1", "UpFTPHost=ftp.example", "ViewMode=0",
                             "ImageConvertFormat=0", "SaveToTiff=0", "FullListMode=0", "WidthUnits=0"})
        EXPECT_THAT(text, HasSubstr(line));
}

// The missing extension list is named in one message, yet Run stays usable and the stored values
// are written back unchanged.
TEST_F(MainWindowSettings, AMissingExtensionListIsReportedAndTheStoredSettingsSurvive) {
    QFile::remove(program.filePath("img_ext.lst"));
    writeSettings("ViewMode=2\nSortBy=3\nUpFTPUser=ann\n");
    auto w = open();
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ::testing::ElementsAre(QStringLiteral("Cannot open file \"%1\". No such file or directory")
                                           .arg(program.filePath("img_ext.lst"))));
    EXPECT_TRUE(find<QWidget>(*w, "pbRun")->isEnabled());
    closeWith(*w, QMessageBox::Yes);
    const std::string text = settingsText().toStdString();
    for (const char* line : {"ViewMode=2", "SortBy=3", "UpFTPUser=ann"})
        EXPECT_THAT(text, HasSubstr(line));
}

TEST_F(MainWindowSettings, AMissingDecorationIsReported) {
    QFile::remove(program.filePath("images/items_bottom.bmp"));
    auto w = open();
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ::testing::ElementsAre(QStringLiteral("Cannot open file \"%1\". No such file or directory")
                                           .arg(program.filePath("images/items_bottom.bmp"))));
}

// "1, 2" is not a single number, so ViewMode shows row 0 and is reported, while the empty MovePath
// adds the second message. SortBy still loads, and both texts are written back as they were
// stored.
TEST_F(MainWindowSettings, AValueOfAnotherTypeIsReportedAndKeptAsStored) {
    writeSettings("ViewMode=1, 2\nSortBy=2\nMovePath=\n");
    auto w = open();
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ::testing::ElementsAre("Invalid data type for 'ViewMode'", "Unable to create directory"));
    EXPECT_EQ(find<QComboBox>(*w, "cbxViewStyle")->currentIndex(), 0);
    EXPECT_EQ(find<QComboBox>(*w, "cbxSortBy")->currentIndex(), 2);
    closeWith(*w, QMessageBox::Yes);
    EXPECT_THAT(settingsText().toStdString(), HasSubstr("ViewMode=1, 2"));
    EXPECT_THAT(settingsText().toStdString(), HasSubstr("SortBy=2"));
}

// The settings path is a folder, so reading fails with "Is a directory".
TEST_F(MainWindowSettings, AStoreThatCannotBeReadIsNotSavedAtTheExit) {
    ASSERT_TRUE(QDir().mkpath(settingsFile()));  // a folder where the file belongs
    auto w = open();
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ::testing::ElementsAre(
                    QStringLiteral("Cannot open file \"%1\". Is a directory").arg(settingsFile())));
    closeWith(*w, QMessageBox::Yes);
    EXPECT_FALSE(w->isVisible());
    // Only the exit question: no attempt was made to write the store.
    EXPECT_THAT(MessageBox::takeShownTexts(), ::testing::ElementsAre("Do You really want to exit now?"));
}

// The file keeps only its write bit, so it cannot be read; one message is shown, and closing must
// leave its text exactly as written.
TEST_F(MainWindowSettings, AnUnreadableSettingsFileIsNotWrittenOver) {
    writeSettings("ViewMode=2\n");
    QFile::setPermissions(settingsFile(), QFile::WriteOwner);
    {
        const WithoutRootFileAccess asAnyUser;
        ASSERT_FALSE(QFile(settingsFile()).open(QIODevice::ReadOnly)) << "the file can still be read";
        auto w = open();
        EXPECT_EQ(MessageBox::takeShownTexts().size(), 1);
        closeWith(*w, QMessageBox::Yes);
    }
    QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(settingsText(), "[Settings]\nViewMode=2\n");
}

}  // namespace
