// Print from the main window to a real printer: a private print server with a PDF queue as the
// system's default printer.
#include "ftp/ftpserverprocess.h"
#include "jobwindowfixture.h"
#include "support/cupstestserver.h"
#include "widgets/modalrunner.h"
#include "widgets/tpicbutton.h"
#include "widgets/windowtesthelpers.h"

#include <gmock/gmock.h>

#include <iostream>

using ::testing::ElementsAre;

namespace {

// Two minutes for the print server to finish every queued job before the titles are read.
constexpr int kIdleTimeoutMs = 120000;

class PrintCommandTest : public JobWindowTest {
protected:
    void SetUp() override {
        JobWindowTest::SetUp();
        QString error;
        // When the private print server cannot start, the test is skipped with the server's error
        // text.
        if (!server.start(&error))
            GTEST_SKIP() << error.toStdString();
    }
    void TearDown() override {
        // The server's log is printed only for a failed test.
        if (HasFailure())
            std::cerr << server.log().toStdString();
        JobWindowTest::TearDown();
    }

    QStringList printedTitles() const {
        QStringList titles;
        for (const CupsTestServer::Job& job : server.completedJobs())
            titles << job.title + (job.state == IPP_JSTATE_COMPLETED ? "" : " (not completed)");
        return titles;
    }

    CupsTestServer server;
};

TEST_F(PrintCommandTest, PrintsEveryMarkedImageAsADocumentOfItsOwn) {
    writeImage("a.png");
    writeImage("b.jpg");
    writeImage("c.png");
    // With ViewLog=1 the progress log is expected to be opened once the job ends, which is checked
    // through ShellOpen below.
    writeSettings("IPRReduceImage=1\nIPRFitImage=1\nViewLog=1\n");
    auto w = open();
    // Two of the three images stay marked, so two documents are expected.
    unmark(*w, "b.jpg");
    // Answers the confirmation question, the first of the message texts checked below.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    bool started = false;
    // The progress window is shown modally; the handler checks its starting status and then lets
    // the job run until the window closes.
    ModalRunner::setNextHandler([&](QDialog& dialog) {
        started = true;
        EXPECT_EQ(labelText(dialog, "lblPrintStatus"), "Ready for printing");
        runUntilClosed(dialog);
    });
    Q_EMIT find<TPicButton>(*w, "pbPrint")->clicked();

    ASSERT_TRUE(started);
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ElementsAre("Would you like to print \r2 file(s)?", "Operation complete."));
    EXPECT_FALSE(w->JobCancelled);
    EXPECT_EQ(logLines("prn_progress.log").last(), "Total files printed : 2");
    EXPECT_THAT(ShellOpen::takeOpened(),
                ElementsAre(QUrl::fromLocalFile(program.filePath("prn_progress.log"))));
    // Jobs finish in the server in their own time, so the titles are read only once it is idle.
    ASSERT_TRUE(server.waitUntilIdle(kIdleTimeoutMs));
    EXPECT_THAT(printedTitles(), ElementsAre("Image file - a.png", "Image file - c.png"));
}

// Source "FTP": the marked remote images are downloaded and the copies printed; the unmarked one is
// neither fetched nor printed.
TEST_F(PrintCommandTest, PrintsTheDownloadedCopiesOfMarkedRemoteImages) {
    QTemporaryDir remote;
    for (const char* name : {"r1.png", "r2.png", "skip.png"})
        QImage(30, 20, QImage::Format_RGB32).save(remote.filePath(QLatin1String(name)), "PNG");
    FtpServerProcess ftp;
    ASSERT_TRUE(ftp.startPyftpdlib(remote.path(), "tester", "secret")) << ftp.log().toStdString();
    const QString downloads = home.filePath("Downloaded");
    // ItemSource=1 selects the FTP source, using the test server's port and credentials, and
    // copies are saved under downloads.
    writeSettings("ItemSource=1\nDownFTPUser=tester\nDownFTPPass=secret\nDownFTPPort=" +
                  QByteArray::number(ftp.port()) + "\nDownFTPSavePath=" + downloads.toUtf8() + "\n");
    auto w = open();
    Q_EMIT find<TPicButton>(*w, "pbConnect")->clicked();
    ASSERT_TRUE(waitForRemote(*w));
    unmark(*w, "skip.png");
    MessageBox::setNextAnswer(QMessageBox::Yes);
    // One handler for each modal dialog the command opens; each handler only runs its dialog until
    // it closes.
    ModalRunner::setNextHandler([](QDialog& dialog) { runUntilClosed(dialog); });
    ModalRunner::setNextHandler([](QDialog& dialog) { runUntilClosed(dialog); });
    Q_EMIT find<TPicButton>(*w, "pbPrint")->clicked();

    EXPECT_THAT(MessageBox::takeShownTexts(),
                ElementsAre("Would you like to print \r2 file(s)?", "Operation complete."));
    // Only the marked files are fetched.
    EXPECT_THAT(filesBelow(downloads), ElementsAre("r1.png", "r2.png"));
    ASSERT_TRUE(server.waitUntilIdle(kIdleTimeoutMs));
    EXPECT_THAT(printedTitles(), ElementsAre("Image file - r1.png", "Image file - r2.png"));
    // After the job the remote folder is listed again, so the test waits for it once more before
    // counting its three rows.
    ASSERT_TRUE(waitForRemote(*w));
    EXPECT_EQ(w->items()->rowCount(), 3) << "the remote folder is listed again";
}

}  // namespace
