// Convert and Print from the main window, end to end: the frame around the job, the questions and
// messages, the list afterwards.
#include "jobwindowfixture.h"
#include "widgets/modalrunner.h"
#include "widgets/tpicbutton.h"
#include "widgets/windowtesthelpers.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// The last box of every Convert or Print that goes ahead; a declined print still ends with it.
const QString kComplete = QStringLiteral("Operation complete.");
const QString kNoPrinter = QStringLiteral(
    "There is no printer to print to. Set up a printer in the system's printer settings and try again.");

// Writes four images below home, one in a subfolder, before each test. It also checks at the end
// that every queued window handler was used.
class JobLauncherTest : public JobWindowTest {
protected:
    void SetUp() override {
        JobWindowTest::SetUp();
        writeImage("a.png");
        writeImage("b.png");
        writeImage("c.jpg");
        writeImage("sub/d.png");
        // Taken after setup, so windowsRun() counts only the dialogs the test makes run.
        m_runsBefore = ModalRunner::runCount();
    }
    void TearDown() override {
        // discardHandlers returns how many queued handlers were left. Any leftover means a window
        // the test waited for never opened.
        EXPECT_EQ(ModalRunner::discardHandlers(), 0) << "a progress window did not open";
        JobWindowTest::TearDown();
    }

    // The optional first step runs before the wait, so a test can inspect the window or click in
    // it.
    static void nextWindowRunsToItsEnd(std::function<void(QDialog&)> first = {}) {
        ModalRunner::setNextHandler([first](QDialog& dialog) {
            if (first)
                first(dialog);
            runUntilClosed(dialog);
        });
    }
    int windowsRun() const { return ModalRunner::runCount() - m_runsBefore; }

private:
    int m_runsBefore = 0;
};

TEST_F(JobLauncherTest, ConvertConvertsTheMarkedRowsAndListsTheFolderAgain) {
    writeSettings("ImageConvertFormat=8\nIncludeSubfolder=1\nViewLog=1\nFolderPlace=1\n");
    auto w = open();
    unmark(*w, "b.png");
    nextWindowRunsToItsEnd();
    // b.png is unmarked; a.png, c.jpg and sub/d.png are converted, all with the .PNG extension.
    trigger(*w, "acConvert");

    EXPECT_THAT(MessageBox::takeShownTexts(), ElementsAre(kComplete));
    EXPECT_THAT(filesBelow(converted()), ElementsAre("a.PNG", "c.PNG", "sub/d.PNG"));
    const QStringList log = logLines("progress.log");
    EXPECT_EQ(log.value(log.size() - 1), QStringLiteral("Total images converted : 3"));
    // ViewLog=1 opens the finished progress log on the desktop.
    EXPECT_THAT(ShellOpen::takeOpened(), ElementsAre(QUrl::fromLocalFile(program.filePath("progress.log"))));
    // A fresh, sorted listing: the new folder is there and the marks are the listing's own.
    EXPECT_THAT(names(w->items()->rows()), ElementsAre("Converted", "sub", "a.png", "b.png", "c.jpg"));
    // b.png is marked again: the fresh listing ignores the earlier unmark.
    EXPECT_THAT(names(w->items()->rows(), true), ElementsAre("Converted", "sub", "a.png", "b.png", "c.jpg"));
    EXPECT_FALSE(w->JobCancelled);
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(JobLauncherTest, ConvertWithAnEmptyListDoesNothing) {
    QDir(home.path()).mkdir("empty");
    auto w = open();
    ASSERT_TRUE(w->setTreeFolder(home.filePath("empty")));
    ASSERT_EQ(w->items()->rowCount(), 0);
    // Set beforehand to show that even a command with nothing to do clears it.
    w->JobCancelled = true;
    trigger(*w, "acConvert");
    Q_EMIT find<TPicButton>(*w, "pbPrint")->clicked();
    EXPECT_TRUE(MessageBox::takeShownTexts().isEmpty());
    EXPECT_EQ(windowsRun(), 0);
    EXPECT_FALSE(w->JobCancelled);
}

// Cancelled before its first tick, the job never starts: the older log is neither written nor shown,
// and the command still completes with a fresh listing.
TEST_F(JobLauncherTest, ACancelledConvertStillCompletesAndShowsNoOlderLog) {
    writeSettings("ImageConvertFormat=8\nViewLog=1\n");
    QFile older(program.filePath("progress.log"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    // Written with a CR LF end, so logLines reads it as one line.
    older.write("an earlier run\r\n");
    older.close();
    auto w = open();
    unmark(*w, "a.png");
    // Cancel is clicked as soon as the progress window is up, before the job's first step.
    nextWindowRunsToItsEnd([](QDialog& dialog) { WindowTest::clickPicButton(&dialog, "pbCancel"); });
    trigger(*w, "acConvert");

    EXPECT_THAT(MessageBox::takeShownTexts(),
                ElementsAre(kComplete + "\n\nThe command was cancelled before its end."));
    EXPECT_TRUE(w->JobCancelled);
    EXPECT_THAT(logLines("progress.log"), ElementsAre("an earlier run"));
    EXPECT_TRUE(ShellOpen::takeOpened().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(converted()));
    // a.png is marked again by the fresh listing. The folder sub is unmarked without
    // IncludeSubfolder.
    EXPECT_THAT(names(w->items()->rows(), true), ElementsAre("a.png", "b.png", "c.jpg"));
}

// A job that stops before its end: the user is told why, then the command ends as usual.
TEST_F(JobLauncherTest, AConversionThatStopsEarlySaysWhy) {
    writeSettings("ImageConvertFormat=8\nViewLog=1\n");
    auto w = open();
    unmark(*w, "a.png");
    // An empty height stops the job while preparing; its message comes before the completion box.
    find<QLineEdit>(*w, "edtImageHeight")->setText("");
    nextWindowRunsToItsEnd();
    trigger(*w, "acConvert");
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ElementsAre("'' is not a valid floating point value", "Operation complete."));
    const QStringList log = logLines("progress.log");
    // Only the start line and the preparing line: the job stopped before any image.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log.first().startsWith("Image converter started at "));
    EXPECT_EQ(log.last(), "Preparing to convert...");

    find<QLineEdit>(*w, "edtImageHeight")->setText("480");
    ASSERT_TRUE(QFile::remove(program.filePath("progress.log")));
    // A folder named progress.log means the log file cannot be opened for writing.
    ASSERT_TRUE(QDir(program.path()).mkdir("progress.log"));  // no log can be written there
    nextWindowRunsToItsEnd();
    trigger(*w, "acConvert");
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ElementsAre("The work log \"" + program.filePath("progress.log") +
                                "\" could not be written, so the job stopped.",
                            "Operation complete."));

    EXPECT_FALSE(QFileInfo::exists(converted()));
    EXPECT_THAT(ShellOpen::takeOpened(), ElementsAre(QUrl::fromLocalFile(program.filePath("progress.log"))))
        << "the first run's log, which ends where the job stopped; none for the log that could not be made";
    EXPECT_THAT(names(w->items()->rows(), true), ElementsAre("a.png", "b.png", "c.jpg"))
        << "the folder listed again, with its first marks";
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(JobLauncherTest, PrintAsksForTheMarkedRowsAndNoPrintsNothing) {
    writeSettings("IncludeSubfolder=1\n");
    auto w = open();
    w->setPrinterCheck([] { return true; });
    // IncludeSubfolder marks the subfolder row too, so 4 rows are counted.
    ASSERT_EQ(names(w->items()->rows(), true).size(), 4);  // three images and the folder
    MessageBox::setNextAnswer(QMessageBox::No);
    Q_EMIT find<TPicButton>(*w, "pbPrint")->clicked();

    // The question puts a "\r" before the count.
    EXPECT_THAT(MessageBox::takeShownTexts(), ElementsAre("Would you like to print \r4 file(s)?", kComplete));
    // Declined: no progress window runs and no print log is made.
    EXPECT_EQ(windowsRun(), 0);
    EXPECT_FALSE(w->JobCancelled);
    EXPECT_FALSE(logExists("prn_progress.log"));
}

TEST_F(JobLauncherTest, PrintWithoutAPrinterSaysSoAndPrintsNothing) {
    // No printer check is set here, so the window's own check is used; the test expects it to find
    // no printer.
    auto w = open();
    Q_EMIT find<TPicButton>(*w, "pbPrint")->clicked();

    EXPECT_THAT(MessageBox::takeShownTexts(), ElementsAre(kNoPrinter, kComplete));
    EXPECT_EQ(windowsRun(), 0);
    EXPECT_FALSE(w->JobCancelled) << "not cancelled: nothing to print to";
    EXPECT_FALSE(logExists("prn_progress.log"));
}

// The printer was there when asked and gone when the job started.
TEST_F(JobLauncherTest, APrinterGoneByTheTimeTheJobStartsIsReported) {
    writeSettings("ViewLog=1\n");
    auto w = open();
    // The check passes for the question, but the job itself then finds no printer: its window runs
    // once and the no-printer box follows the question.
    w->setPrinterCheck([] { return true; });
    MessageBox::setNextAnswer(QMessageBox::Yes);
    nextWindowRunsToItsEnd();
    Q_EMIT find<TPicButton>(*w, "pbPrint")->clicked();

    EXPECT_THAT(MessageBox::takeShownTexts(),
                ElementsAre("Would you like to print \r3 file(s)?", kNoPrinter, kComplete));
    EXPECT_EQ(windowsRun(), 1);
    EXPECT_FALSE(w->JobCancelled);
    EXPECT_FALSE(logExists("prn_progress.log"));
    EXPECT_TRUE(ShellOpen::takeOpened().isEmpty());
}

// Hidden for the command and back as it was after it; closing the progress window while the main
// window is hidden is not the program's last window closing (which would end the program).
TEST_F(JobLauncherTest, HideWhileWorkingHidesTheWindowForTheCommand) {
    writeSettings("ImageConvertFormat=8\nHideZelvano=1\n");
    auto w = open();
    w->showMaximized();
    bool shownDuringJob = true;
    bool progressUsable = false;
    // Records, while the progress window is up, whether the main window is hidden and the progress
    // window is usable.
    nextWindowRunsToItsEnd([&](QDialog& dialog) {
        shownDuringJob = w->isVisible();
        progressUsable = dialog.isEnabled() && dialog.isVisible();
    });
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    // The command runs inside a running event loop, where closing what looks like the last window
    // would emit lastWindowClosed. The loop then exits.
    QTimer::singleShot(0, qApp, [&] {
        trigger(*w, "acConvert");
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();

    EXPECT_FALSE(shownDuringJob);
    EXPECT_TRUE(progressUsable);
    EXPECT_EQ(lastWindowClosed.count(), 0);
    EXPECT_THAT(MessageBox::takeShownTexts(), ElementsAre(kComplete));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isMaximized());
    EXPECT_TRUE(w->isEnabled());
    // Without IncludeSubfolder the image in sub is not converted.
    EXPECT_THAT(filesBelow(converted()), ElementsAre("a.PNG", "b.PNG", "c.PNG"));
}

}  // namespace
