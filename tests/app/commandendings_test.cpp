// How a command with FTP transfers ends: the download connects by itself when the list's connection
// is gone, and every transfer that did not do its work says so in the end box, with its cause.
#include "ftp/ftpserverprocess.h"
#include "jobwindowfixture.h"
#include "support/qtprinters.h"
#include "widgets/modalrunner.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

const QString kComplete = QStringLiteral("Operation complete.");

class CommandEndingsTest : public JobWindowTest {
protected:
    void SetUp() override {
        JobWindowTest::SetUp();
        for (const char* name : {"photos/a.png", "photos/b.png"})
            writeRemote(QString::fromLatin1(name));
        ASSERT_TRUE(QDir(remote.path()).mkpath("incoming"));
        ASSERT_TRUE(server.startPyftpdlib(remote.path(), "tester", "secret")) << server.log().toStdString();
    }
    void writeRemote(const QString& relative) {
        QDir().mkpath(QFileInfo(remote.filePath(relative)).path());
        QImage image(20, 12, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(remote.filePath(relative), "PNG"));
    }
    QString downloads() const { return home.filePath("Downloaded"); }
    QByteArray connection(const char* prefix, const QByteArray& password, int port) const {
        const QByteArray p(prefix);
        return p + "Host=127.0.0.1\n" + p + "User=tester\n" + p + "Pass=" + password + "\n" + p +
               "Port=" + QByteArray::number(port ? port : server.port()) + "\n";
    }
    // The source FTP on photos; the list holds its two images, as a connect had left them, but the
    // list's own connection is closed.
    std::unique_ptr<TfrmMain> openWithRemoteRows(const QByteArray& password = "secret", int port = 0,
                                                 const QByteArray& more = {}) {
        writeSettings("ItemSource=1\nImageConvertFormat=8\nFolderPlace=1\n" +
                      connection("DownFTP", password, port) +
                      "DownFTPPath=photos\nDownFTPSavePath=" + downloads().toUtf8() + "\n" + more);
        auto w = open();
        QList<ItemData> rows;
        for (const char* name : {"a.png", "b.png"})
            rows << ItemData{1, true, QLatin1String(name), QLatin1String(name), ".PNG", true, 0, 100, 100};
        w->items()->append(rows);
        return w;
    }
    static void nextWindowsRunToTheirEnd(int count) {
        for (int i = 0; i < count; ++i)
            ModalRunner::setNextHandler([](QDialog& dialog) { runUntilClosed(dialog); });
    }

    QTemporaryDir remote;
    FtpServerProcess server;
};

TEST_F(CommandEndingsTest, ConvertWithoutALiveConnectionConnectsAgainAndShowsWhereItWrote) {
    auto w = openWithRemoteRows();
    nextWindowsRunToTheirEnd(2);
    trigger(*w, "acConvert");
    EXPECT_THAT(MessageBox::takeShownTexts(), ElementsAre(kComplete));
    EXPECT_THAT(filesBelow(downloads()), ElementsAre("Converted/a.PNG", "Converted/b.PNG", "a.png", "b.png"));
    // "Open folder" opens the folder the conversion wrote, not the first-run one.
    EXPECT_EQ(find<QLineEdit>(*w, "edtConvMovePath")->text(), downloads() + "/Converted");
}

// A download that cannot connect stops the command: what the download folder held before is not
// converted as if it had just arrived, and the end box says why.
TEST_F(CommandEndingsTest, ADownloadThatCannotConnectSaysWhyAndConvertsNothing) {
    QDir().mkpath(downloads());
    QImage(8, 8, QImage::Format_RGB32).save(downloads() + "/old.png", "PNG");
    const struct {
        QByteArray password;
        int port;
        const char* cause;
    } cases[] = {
        {"wrong", 0, "Authentication failed."},
        {"secret", FtpServerProcess::freePort("127.0.0.1"), "connection refused"},
    };
    for (const auto& c : cases) {
        auto w = openWithRemoteRows(c.password, c.port);
        nextWindowsRunToTheirEnd(2);
        MessageBox::setNextAnswer(QMessageBox::No);
        const int windowsBefore = ModalRunner::runCount();
        trigger(*w, "acConvert");
        EXPECT_EQ(ModalRunner::runCount() - windowsBefore, 1) << "no conversion window after the download's";
        ModalRunner::discardHandlers();
        const QStringList shown = MessageBox::takeShownTexts();
        ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
        EXPECT_EQ(shown[0], kComplete + "\n\nHost not found. Operation aborted.\n" + c.cause +
                                "\nThe download stopped early: 2 file(s) not downloaded.\nOpen the log?");
        EXPECT_FALSE(logExists("progress.log"));
        EXPECT_THAT(filesBelow(downloads()), ElementsAre("old.png"));
    }
}

// The upload's end: the box names the transfer, what was left and why; upload.log tells the rest.
TEST_F(CommandEndingsTest, AnUploadThatFailsSaysWhatWasNotUploaded) {
    writeImage("a.png");
    writeImage("b.png");
    const struct {
        QByteArray password;
        QByteArray folder;
        const char* shortfall;
    } cases[] = {
        {"wrong", "incoming",
         "Host not found. Operation aborted.\nAuthentication failed.\n"
         "The upload stopped early: 2 file(s) not uploaded."},
        {"secret", "missing",
         "No such file or directory.\nThe upload stopped early: 2 file(s) not uploaded."},
    };
    for (const auto& c : cases) {
        writeSettings("UploadFiles=1\nImageConvertFormat=8\nFolderPlace=1\n" +
                      connection("UpFTP", c.password, 0) + "UpFTPPath=" + c.folder + "\n");
        auto w = open();
        nextWindowsRunToTheirEnd(2);
        MessageBox::setNextAnswer(QMessageBox::No);
        trigger(*w, "acConvert");
        EXPECT_THAT(MessageBox::takeShownTexts(),
                    ElementsAre(kComplete + "\n\n" + c.shortfall + "\nOpen the log?"));
        EXPECT_TRUE(logExists("upload.log"));
        EXPECT_TRUE(filesBelow(remote.filePath("incoming")).isEmpty());
    }
}

}  // namespace
