// The conversion and print progress windows, each running its real job on the main window's rows.
#include "app/tfrmimconvprogress.h"
#include "app/tfrmprintprogress.h"
#include "jobwindowfixture.h"
#include "widgets/windowtesthelpers.h"

#include <QComboBox>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>

using ::testing::ElementsAre;

namespace {

constexpr int kManyFiles = 60;

bool hasCloseButton(const QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    return !(flags & Qt::CustomizeWindowHint) ||
           (flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
}

int countLines(const QStringList& lines, const QString& start) {
    return int(
        std::count_if(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.startsWith(start); }));
}

class ConvProgressTest : public JobWindowTest {
protected:
    void SetUp() override {
        JobWindowTest::SetUp();
        writeSettings("ImageConvertFormat=8\n");  // PNG
    }

    // The count the window shows, once the job has shown one.
    static int filesShown(QDialog& window) {
        const QString text = labelText(window, "lblConvertCount");
        return text.startsWith("Files processed : : ") ? text.section(u' ', -1).toInt() : 0;
    }

    // Runs a conversion of many files and cancels it, by cancel, once the first file is through.
    void cancelDuringTheJob(const std::function<void(TfrmImConvProgress&)>& cancel) {
        writeImages(kManyFiles);
        auto w = open();
        TfrmImConvProgress window(*w);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return filesShown(window) >= 1; }, 60000));
        cancel(window);
        EXPECT_TRUE(window.isVisible()) << "the window waits for the worker to stop";
        ASSERT_TRUE(runUntilClosed(window));
        EXPECT_TRUE(w->JobCancelled);
    }

    // The conversion stopped between files, every file it counted is written, and the log closed.
    void expectStoppedBetweenFiles() {
        const QStringList log = logLines("progress.log");
        ASSERT_GE(log.size(), 3);
        EXPECT_EQ(log.at(log.size() - 3), "Graphical library closed");
        EXPECT_TRUE(log.at(log.size() - 2).startsWith("Image converter stopped at "));
        EXPECT_TRUE(log.last().startsWith("Total images converted : "));
        EXPECT_EQ(countLines(log, "Total images converted : "), 1);
        const int total = log.last().section(u' ', -1).toInt();
        EXPECT_GE(total, 1);
        EXPECT_LT(total, kManyFiles);
        EXPECT_EQ(countLines(log, "Converted image saved to : "), total);
        EXPECT_EQ(filesBelow(converted()).size(), total);
    }
};

TEST_F(ConvProgressTest, StartsItsWorkerOnTheFirstTickAndClosesAfterItsEnd) {
    writeImage("a.png");
    writeImage("b.png");
    writeImage("c.jpg");
    auto w = open();
    TfrmImConvProgress window(*w);
    EXPECT_EQ(window.windowTitle(), "Converting progress");
    EXPECT_FALSE(hasCloseButton(window));
    EXPECT_GE(window.width(), 446);
    EXPECT_GE(window.height(), 75);
    EXPECT_EQ(labelText(window, "lblConvertStatus"), "Ready for converting");
    EXPECT_EQ(labelText(window, "lblConvertCount"), "Files processed : 0 ");
    EXPECT_FALSE(logExists("progress.log")) << "nothing runs before the first tick";

    ASSERT_TRUE(runUntilClosed(window));
    EXPECT_TRUE(window.workerStarted());
    EXPECT_FALSE(w->JobCancelled);
    EXPECT_THAT(filesBelow(converted()), ElementsAre("a.PNG", "b.PNG", "c.PNG"));
    EXPECT_EQ(logLines("progress.log").last(), "Total images converted : 3");
    // The job reports before each file: its last report is the third file going in.
    EXPECT_EQ(labelText(window, "lblConvertStatus"), "Converting : " + home.filePath("c.jpg"));
    EXPECT_EQ(labelText(window, "lblConvertCount"), "Files processed : : 2");
}

TEST_F(ConvProgressTest, CancelStopsTheJobBetweenFilesAndTheLogStillCloses) {
    cancelDuringTheJob([](TfrmImConvProgress& window) { WindowTest::clickPicButton(&window, "pbCancel"); });
    expectStoppedBetweenFiles();
}

TEST_F(ConvProgressTest, EscapeCancelsAndCancellingAgainChangesNothing) {
    cancelDuringTheJob([](TfrmImConvProgress& window) {
        QTest::keyClick(&window, Qt::Key_Escape);
        WindowTest::clickPicButton(&window, "pbCancel");
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    expectStoppedBetweenFiles();
}

// A cancel before the first tick: the job is never started, and the window closes on its own.
TEST_F(ConvProgressTest, CancelBeforeTheFirstTickStartsNoJob) {
    writeImages(3);
    auto w = open();
    TfrmImConvProgress window(*w);
    window.show();
    WindowTest::clickPicButton(&window, "pbCancel");
    ASSERT_TRUE(runUntilClosed(window));
    EXPECT_TRUE(w->JobCancelled);
    EXPECT_FALSE(window.workerStarted());
    EXPECT_FALSE(logExists("progress.log"));
    EXPECT_FALSE(QFileInfo::exists(converted()));
    EXPECT_EQ(labelText(window, "lblConvertStatus"), "Ready for converting");
}

class PrintProgressTest : public JobWindowTest {};

// The default printer went away between the command's check and the job: nothing is printed and no
// log written; the window still closes and brings the main window back as it was.
TEST_F(PrintProgressTest, WithThePrinterGoneTheJobDoesNotRunAndTheMainWindowComesBack) {
    writeImages(2);
    auto w = open();
    w->hide();
    w->SavedWindowState = Qt::WindowMaximized;
    TfrmPrintProgress window(*w);
    EXPECT_EQ(window.windowTitle(), "Printing progress");
    EXPECT_FALSE(hasCloseButton(window));
    EXPECT_GE(window.width(), 446);
    EXPECT_GE(window.height(), 109);
    EXPECT_EQ(labelText(window, "lblPrintStatus"), "Ready for printing");
    EXPECT_EQ(labelText(window, "lblInSpooler"), "Documents in spooler : 0");
    EXPECT_EQ(labelText(window, "lblPrnCount"), "Files printed : 0 ");
    EXPECT_EQ(labelText(window, "lblSheetCount"), "Sheets printed : 0");

    // What a job reports stays until it reports again: the spooler line is rewritten on every tick.
    window.ShowStatus({QStringLiteral("Waiting for printer"), 2, 3, 4});
    ASSERT_TRUE(runUntilClosed(window));
    EXPECT_EQ(labelText(window, "lblInSpooler"), "Documents in spooler : 4");
    EXPECT_EQ(labelText(window, "lblPrnCount"), "Files printed : 2");
    EXPECT_EQ(labelText(window, "lblSheetCount"), "Sheets printed : 3");

    EXPECT_TRUE(window.printerMissing());
    EXPECT_FALSE(logExists("prn_progress.log"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isMaximized());
}

}  // namespace
