// Results to an FTP server from the main window: the upload after Convert and Print, and its window.
#include "app/tfrmftpprogress.h"
#include "ftp/ftpserverprocess.h"
#include "ftp/testfiles.h"
#include "jobwindowfixture.h"
#include "widgets/modalrunner.h"
#include "widgets/tpicbutton.h"

#include <QProgressBar>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Each box text checked below begins with this completion line.
const QString kComplete = QStringLiteral("Operation complete.");
// The upload after a conversion counts the files the conversion wrote.
const QString kTwoToUpload = QStringLiteral("\n\n2 file(s) to upload came from this run's conversion.");

// Starts a local FTP server over a temporary folder before each test, and writes three images
// below home, one of them in a subfolder.
class FtpUploadTest : public JobWindowTest {
protected:
    void SetUp() override {
        JobWindowTest::SetUp();
        // uploaded() lists the files below incoming.
        ASSERT_TRUE(QDir(remote.path()).mkpath("incoming"));
        // When the server fails to start, its log is printed with the failure.
        ASSERT_TRUE(server.startPyftpdlib(remote.path(), "tester", "secret")) << server.log().toStdString();
        writeImage("a.png");
        writeImage("b.jpg");
        writeImage("sub/c.png");
        // Taken after setup, so windowsRun() counts only the dialogs the test itself makes run.
        m_runsBefore = ModalRunner::runCount();
    }
    // The upload connection of the test server, and more settings.
    void writeUploadSettings(const QByteArray& more) {
        // The port is read from the running server. Every line ends in "\n", so each caller's
        // extra settings must also end each line with "\n".
        writeSettings("UploadFiles=1\nUpFTPHost=127.0.0.1\nUpFTPUser=tester\nUpFTPPass=secret\nUpFTPPort=" +
                      QByteArray::number(server.port()) + "\nUpFTPPath=incoming\nFolderPlace=1\n" + more);
    }
    // Queues one handler per dialog expected, before the command starts: a conversion is followed
    // by two windows (conversion, then upload), a print by one.
    static void nextWindowsRunToTheirEnd(int count) {
        for (int i = 0; i < count; ++i)
            ModalRunner::setNextHandler([](QDialog& dialog) { runUntilClosed(dialog); });
    }
    int windowsRun() const { return ModalRunner::runCount() - m_runsBefore; }
    // Paths are relative and sorted, so a file in a subfolder shows as "sub/c.PNG".
    QStringList uploaded() const { return filesBelow(remote.filePath("incoming")); }

    QTemporaryDir remote;
    FtpServerProcess server;

private:
    int m_runsBefore = 0;
};

// b.jpg is unmarked and subfolders are included, so a.png and sub/c.png are converted. That makes
// 2 files and the count line in the box.
TEST_F(FtpUploadTest, ConvertUploadsTheFolderItWroteAndListsTheFolderAgain) {
    writeUploadSettings("ImageConvertFormat=8\nIncludeSubfolder=1\n");
    auto w = open();
    unmark(*w, "b.jpg");
    nextWindowsRunToTheirEnd(2);
    trigger(*w, "acConvert");

    EXPECT_THAT(MessageBox::takeShownTexts(), ElementsAre(kComplete + kTwoToUpload));
    EXPECT_EQ(windowsRun(), 2);
    // The uploaded names carry the conversion's upper-case extension and keep the subfolder path.
    EXPECT_THAT(uploaded(), ElementsAre("a.PNG", "sub/c.PNG"));
    EXPECT_EQ(w->treeFolder(), home.path());
    // The list is read again after the command, now with the Converted folder among its rows.
    EXPECT_THAT(names(w->items()->rows()), ElementsAre("Converted", "sub", "a.png", "b.jpg"));
}

// With MoveConverted the files go to "elsewhere", and that folder is what is uploaded. No
// subfolder setting, so sub/c.png is left out and a and b are converted.
TEST_F(FtpUploadTest, ConvertToAnotherFolderUploadsThatFolder) {
    const QString other = home.filePath("elsewhere");
    writeUploadSettings("ImageConvertFormat=8\nMoveConverted=1\nMovePath=" + other.toUtf8() + "\n");
    auto w = open();
    nextWindowsRunToTheirEnd(2);
    trigger(*w, "acConvert");
    EXPECT_THAT(uploaded(), ElementsAre("a.PNG", "b.PNG"));
    EXPECT_EQ(w->treeFolder(), home.path());
}

// Answering No to the print question still uploads the listed rows.
TEST_F(FtpUploadTest, PrintUploadsTheRowsAsListed) {
    writeUploadSettings("");
    auto w = open();
    // The printer check always answers yes, so the print question is asked without a real printer.
    w->setPrinterCheck([] { return true; });
    unmark(*w, "b.jpg");
    MessageBox::setNextAnswer(QMessageBox::No);
    // Only the upload window runs; the print was declined.
    nextWindowsRunToTheirEnd(1);
    Q_EMIT find<TPicButton>(*w, "pbPrint")->clicked();
    EXPECT_EQ(windowsRun(), 1);
    // Sent as listed, without conversion: the original name and lower-case extension.
    EXPECT_THAT(uploaded(), ElementsAre("a.png"));
}

// The upload job reports no refusal: a certificate nobody trusts is asked about before it starts.
TEST_F(FtpUploadTest, AnUnknownCertificateIsAskedAboutBeforeTheUpload) {
    // A second server with TLS over the same remote folder; its certificate is written to
    // home/server.pem.
    FtpServerProcess tls;
    FtpServerProcess::PyftpdlibExtras extras;
    extras.certificatePath = home.filePath("server.pem");
    ASSERT_TRUE(tls.startPyftpdlib(remote.path(), "tester", "secret", extras)) << tls.log().toStdString();
    // Written out in full rather than through writeUploadSettings, since the port is the TLS
    // server's and UpFTPTls is set.
    writeSettings(
        "UploadFiles=1\nUpFTPHost=127.0.0.1\nUpFTPUser=tester\nUpFTPPass=secret\nUpFTPTls=1\n"
        "UpFTPPath=incoming\nUpFTPPort=" +
        QByteArray::number(tls.port()) + "\n");
    auto w = open();
    w->setPrinterCheck([] { return true; });
    unmark(*w, "b.jpg");
    // Answers are used in the order the boxes appear: first the print question, then the trust
    // question.
    MessageBox::setNextAnswer(QMessageBox::No);   // print
    MessageBox::setNextAnswer(QMessageBox::Yes);  // trust
    nextWindowsRunToTheirEnd(1);
    Q_EMIT find<TPicButton>(*w, "pbPrint")->clicked();
    const QStringList shown = MessageBox::takeShownTexts();  // print question, trust, end of upload
    ASSERT_EQ(shown.size(), 3) << shown.join('|').toStdString();
    EXPECT_TRUE(shown[1].startsWith("Trust this certificate?")) << shown[1].toStdString();
    EXPECT_THAT(uploaded(), ElementsAre("a.png"));
    // After the Yes, one certificate is stored for the host.
    EXPECT_EQ(w->TrustedCertificates.forHost("127.0.0.1").size(), 1);
}

// The upload's end: the box names the transfer, what was left and why; upload.log tells the rest.
TEST_F(FtpUploadTest, AnUploadThatFailsSaysWhatWasNotUploaded) {
    // Each case gives a password, a remote folder and the lines expected to explain the failure.
    const struct {
        const char* password;
        const char* folder;
        const char* shortfall;
    } cases[] = {
        {"wrong", "incoming",
         "Host not found. Operation aborted.\nAuthentication failed.\n"
         "The upload stopped early: 2 file(s) not uploaded."},
        // A missing upload folder is made, but not where a file stands in its way.
        {"secret", "blocked/photos", "File exists.\nThe upload stopped early: 2 file(s) not uploaded."},
    };
    // A plain file named "blocked" in the server root means the folder "blocked/photos" cannot be
    // made.
    ASSERT_TRUE(writeFile(remote.filePath("blocked"), "a file"));
    for (const auto& c : cases) {
        writeUploadSettings("ImageConvertFormat=8\n");
        auto w = open();
        // Set on the window after it opens, so these values replace the ones read from the
        // settings.
        w->UploadConnection.Password = QLatin1String(c.password);
        w->UploadConnection.RemotePath = QLatin1String(c.folder);
        nextWindowsRunToTheirEnd(2);
        // Answers the "Open the log?" question at the end of the box.
        MessageBox::setNextAnswer(QMessageBox::No);
        trigger(*w, "acConvert");
        EXPECT_THAT(MessageBox::takeShownTexts(),
                    ElementsAre(kComplete + kTwoToUpload + "\n\n" + c.shortfall + "\nOpen the log?"));
        EXPECT_TRUE(logLines("upload.log").contains(QStringLiteral("Remote folder : ") + c.folder));
        // Neither case uploads anything: both converted files are counted as not uploaded.
        EXPECT_TRUE(uploaded().isEmpty());
    }
}

TEST_F(FtpUploadTest, TheWindowShowsTheFileLineAndCancelStopsWhatFollows) {
    writeUploadSettings("ImageConvertFormat=8\n");
    auto w = open();
    // The conversion window is run to its end; the upload window comes second.
    ModalRunner::setNextHandler([](QDialog& dialog) { runUntilClosed(dialog); });  // conversion
    ModalRunner::setNextHandler([](QDialog& dialog) {
        auto& window = static_cast<TfrmFTPProgress&>(dialog);
        EXPECT_EQ(window.windowTitle(), "FTP work progress");
        // The upload window is checked in the state it opens in, before any file is sent.
        EXPECT_EQ(window.lblFTPStatus->text(), "Connecting...");
        EXPECT_EQ(window.lblUploadFileNum->text(), "File : 0");
        EXPECT_EQ(window.pbarCurrSize->value(), 0);
        // Escape cancels the upload; then the window is waited on until it closes.
        QTest::keyClick(&window, Qt::Key_Escape);
        runUntilClosed(window);
    });
    trigger(*w, "acConvert");
    EXPECT_TRUE(w->JobCancelled);
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ElementsAre(kComplete + "\n\nThe command was cancelled before its end." + kTwoToUpload));
    EXPECT_TRUE(uploaded().isEmpty());
    EXPECT_EQ(w->treeFolder(), home.path());
}

}  // namespace
