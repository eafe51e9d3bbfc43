// The FTP source of the main window against a real server: connecting, browsing, the remote rows and
// their marks, and Convert from the server end to end.
#include "app/tfrmftpdownprogress.h"
#include "ftp/ftpserverprocess.h"
#include "ftp/ftptls.h"
#include "jobwindowfixture.h"
#include "widgets/modalrunner.h"
#include "widgets/tpicbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gmock/gmock.h>

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace {

const QString kComplete = QStringLiteral("Operation complete.");

class FtpSourceTest : public JobWindowTest {
protected:
    void SetUp() override {
        JobWindowTest::SetUp();
        for (const char* f : {"photos/a.png", "photos/b.jpg", "photos/two words.png", "photos/Ünï/c.png",
                              "photos/sub/d.png", "photos/sub/deeper/e.png"})
            writeRemoteImage(QString::fromUtf8(f));
        QFile text(remote.filePath("photos/readme.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("text") == 4);
        ASSERT_TRUE(QFile::link("a.png", remote.filePath("photos/link.png")));
        ASSERT_TRUE(server.startPyftpdlib(remote.path(), "tester", "secret")) << server.log().toStdString();
    }

    void writeRemoteImage(const QString& relative) {
        QDir().mkpath(QFileInfo(remote.filePath(relative)).path());
        QImage image(20, 12, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(remote.filePath(relative), "PNG")) << relative.toStdString();
    }
    QString downloads() const { return home.filePath("Downloaded"); }
    // The download connection of the test server, the FTP source, and the given remote folder.
    void writeFtpSettings(const QByteArray& remotePath, int port = 0, const QByteArray& more = {}) {
        writeSettings(
            "ItemSource=1\nDownFTPHost=127.0.0.1\nDownFTPUser=tester\nDownFTPPass=secret\n"
            "DownFTPPort=" +
            QByteArray::number(port ? port : server.port()) + "\nDownFTPPath=" + remotePath +
            "\nDownFTPSavePath=" + downloads().toUtf8() + "\n" + more);
    }
    // Clicks, and lets the request that starts run to its answer.
    void click(TfrmMain& w, const char* button) {
        Q_EMIT find<TPicButton>(w, button)->clicked();
        ASSERT_TRUE(waitForRemote(w));
    }
    void check(TfrmMain& w, const char* box, bool on) {
        find<QCheckBox>(w, box)->setChecked(on);
        ASSERT_TRUE(waitForRemote(w));
    }
    QString ftpPath(TfrmMain& w) { return find<QLineEdit>(w, "edtFTPPath")->text(); }
    // Types path into the path box, presses Enter and lets the request that starts run to its answer.
    void enterPath(TfrmMain& w, const QString& path) {
        auto* box = find<QLineEdit>(w, "edtFTPPath");
        box->setText(path);
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_TRUE(waitForRemote(w));
    }
    void doubleClick(TfrmMain& w, const QString& name) {
        auto* view = find<QListView>(w, "lvItems");
        const qsizetype at = names(w.items()->rows()).indexOf(name);
        ASSERT_GE(at, 0) << name.toStdString();
        view->clearSelection();
        view->selectionModel()->select(w.items()->index(int(at)), QItemSelectionModel::Select);
        Q_EMIT view->doubleClicked(w.items()->index(int(at)));
        ASSERT_TRUE(waitForRemote(w));
    }
    QString statusLine(TfrmMain& w) { return find<QLabel>(w, "pnlStatus")->text(); }
    // The rows a connect to photos leaves, a.png and b.jpg marked, with the list's connection closed.
    std::unique_ptr<TfrmMain> openWithRemoteRows() {
        writeFtpSettings("photos", 0, "ImageConvertFormat=8\nFolderPlace=1\n");
        auto w = open();
        w->items()->append({ItemData{1, true, "a.png", "a.png", ".PNG", true, 0, 100, 100},
                            ItemData{1, true, "b.jpg", "b.jpg", ".JPG", true, 0, 100, 100}});
        return w;
    }

    QTemporaryDir remote;
    FtpServerProcess server;
};

TEST_F(FtpSourceTest, ConnectListsTheStoredFolderWithTheMarksOfTheListOptions) {
    writeFtpSettings("photos");
    auto w = open();
    EXPECT_FALSE(find<QTreeView>(*w, "stvDirectory")->isVisible());
    EXPECT_EQ(w->items()->rowCount(), 0);
    click(*w, "pbConnect");
    ASSERT_TRUE(MessageBox::takeShownTexts().isEmpty());
    EXPECT_FALSE(find<TPicButton>(*w, "pbConnect")->isVisible());
    EXPECT_TRUE(find<TPicButton>(*w, "pbDisconnect")->isVisible());
    EXPECT_THAT(names(w->items()->rows()),
                UnorderedElementsAre("a.png", "b.jpg", "two words.png", "sub", "Ünï"));
    EXPECT_THAT(names(w->items()->rows(), true), UnorderedElementsAre("a.png", "b.jpg", "two words.png"));
    EXPECT_EQ(statusLine(*w), "Total items : 5 Selected items :3");

    // Both list options fetch a new listing: links and other files shown, folders marked.
    check(*w, "cbFullListMode", true);
    check(*w, "cbIncludeSubfolder", true);
    EXPECT_THAT(names(w->items()->rows()), UnorderedElementsAre("a.png", "b.jpg", "two words.png", "sub",
                                                                "Ünï", "readme.txt", "link.png"));
    EXPECT_THAT(names(w->items()->rows(), true),
                UnorderedElementsAre("a.png", "b.jpg", "two words.png", "sub", "Ünï", "link.png"));
    const ItemData sub = w->items()->rows().at(names(w->items()->rows()).indexOf("sub"));
    EXPECT_FALSE(sub.IsFile);
    EXPECT_EQ(sub.FullPath, "sub");

    click(*w, "pbDisconnect");
    EXPECT_EQ(w->items()->rowCount(), 0);
    EXPECT_TRUE(find<TPicButton>(*w, "pbConnect")->isVisible());
}

TEST_F(FtpSourceTest, DoubleClickEntersAFolderAndUpLeavesIt) {
    writeFtpSettings("");
    auto w = open();
    click(*w, "pbConnect");
    EXPECT_THAT(names(w->items()->rows()), ElementsAre("photos"));
    doubleClick(*w, "photos");
    EXPECT_EQ(ftpPath(*w), "photos");
    doubleClick(*w, "sub");
    doubleClick(*w, "deeper");
    EXPECT_EQ(ftpPath(*w), "photos/sub/deeper");
    EXPECT_THAT(names(w->items()->rows()), ElementsAre("e.png"));
    doubleClick(*w, "e.png");  // a file: nothing happens
    EXPECT_EQ(ftpPath(*w), "photos/sub/deeper");

    click(*w, "imgFtpDirUp");
    EXPECT_EQ(ftpPath(*w), "photos/sub");
    EXPECT_THAT(names(w->items()->rows()), UnorderedElementsAre("d.png", "deeper"));
    click(*w, "imgFtpDirUp");
    click(*w, "imgFtpDirUp");
    EXPECT_EQ(ftpPath(*w), "");
    EXPECT_THAT(names(w->items()->rows()), ElementsAre("photos"));
    EXPECT_TRUE(MessageBox::takeShownTexts().isEmpty());
}

TEST_F(FtpSourceTest, RefusalsAndFailuresAreReported) {
    // A stored folder that is gone: the login folder instead, and the path box emptied.
    writeFtpSettings("gone");
    auto w = open();
    click(*w, "pbConnect");
    EXPECT_EQ(ftpPath(*w), "");
    EXPECT_THAT(names(w->items()->rows()), ElementsAre("photos"));

    // A folder removed on the server: the server's reply, and the list as it was.
    ASSERT_TRUE(QDir(remote.filePath("photos")).removeRecursively());
    doubleClick(*w, "photos");
    EXPECT_THAT(MessageBox::takeShownTexts(), ElementsAre("No such file or directory."));
    EXPECT_THAT(names(w->items()->rows()), ElementsAre("photos"));
    EXPECT_EQ(ftpPath(*w), "");

    // No server: the connect button stays.
    w->DownloadConnection.Port = FtpServerProcess::freePort("127.0.0.1");
    click(*w, "pbDisconnect");
    click(*w, "pbConnect");
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ElementsAre("Host not found. Operation aborted.\nconnection refused"));
    EXPECT_TRUE(find<TPicButton>(*w, "pbConnect")->isVisible());
}

// Enter in the path box goes to the typed path from the login folder; whatever is typed, the box
// and the folder that commands work on follow the list.
TEST_F(FtpSourceTest, EnterInThePathBoxListsTheTypedPathAndTheBoxFollowsTheList) {
    writeFtpSettings("");
    auto w = open();
    click(*w, "pbConnect");
    const struct {
        QString typed;
        QString box;  // after the answer, which is also the folder a download works on
        QStringList rows;
        QStringList shown;
    } steps[] = {
        {"photos/sub", "photos/sub", {"d.png", "deeper"}, {}},
        {"photos/gone", "photos/sub", {"d.png", "deeper"}, {"No such file or directory."}},
        {"photos/Ünï", "photos/Ünï", {"c.png"}, {}},
        {"", "", {"photos"}, {}},
        {"/photos/sub/deeper", "/photos/sub/deeper", {"e.png"}, {}},
    };
    for (const auto& step : steps) {
        enterPath(*w, step.typed);
        EXPECT_EQ(MessageBox::takeShownTexts(), step.shown) << step.typed.toStdString();
        EXPECT_EQ(ftpPath(*w), step.box) << step.typed.toStdString();
        EXPECT_THAT(names(w->items()->rows()), UnorderedElementsAreArray(step.rows))
            << step.typed.toStdString();
        EXPECT_EQ(w->downloadParams().RemoteFolder, step.box) << step.typed.toStdString();
    }

    // Typed without Enter: a download, a double click and the up action start from the listed folder.
    enterPath(*w, "photos");
    find<QLineEdit>(*w, "edtFTPPath")->setText("photos/sub/deeper");
    EXPECT_EQ(w->downloadParams().RemoteFolder, "photos");
    doubleClick(*w, "sub");
    EXPECT_EQ(ftpPath(*w), "photos/sub");
    find<QLineEdit>(*w, "edtFTPPath")->setText("x/y/z");
    click(*w, "imgFtpDirUp");
    EXPECT_EQ(ftpPath(*w), "photos");
    EXPECT_THAT(names(w->items()->rows()), Contains("sub"));
    EXPECT_TRUE(MessageBox::takeShownTexts().isEmpty());
}

TEST_F(FtpSourceTest, SwitchingToDriveClosesTheConnection) {
    writeFtpSettings("photos");
    auto w = open();
    click(*w, "pbConnect");
    auto* source = find<QComboBox>(*w, "cbSource");
    source->setCurrentIndex(0);
    Q_EMIT source->activated(0);
    EXPECT_TRUE(find<QTreeView>(*w, "stvDirectory")->isVisible());
    source->setCurrentIndex(1);
    Q_EMIT source->activated(1);
    EXPECT_EQ(w->items()->rowCount(), 0);
    EXPECT_TRUE(find<TPicButton>(*w, "pbConnect")->isVisible());
    // The session is closed: nothing is listed until the next connect.
    check(*w, "cbFullListMode", true);
    EXPECT_EQ(w->items()->rowCount(), 0);
    EXPECT_EQ(statusLine(*w), "Total items : 0 Selected items :0");
}

TEST_F(FtpSourceTest, ConvertDownloadsTheMarkedFilesAndConvertsTheDownloadFolder) {
    writeFtpSettings("photos", 0, "ImageConvertFormat=8\nIncludeSubfolder=1\nFolderPlace=1\n");
    QDir().mkpath(downloads());
    QImage(8, 8, QImage::Format_RGB32).save(downloads() + "/old.png", "PNG");
    auto w = open();
    click(*w, "pbConnect");
    unmark(*w, "b.jpg");
    unmark(*w, "Ünï");
    ModalRunner::setNextHandler([](QDialog& dialog) { runUntilClosed(dialog); });  // download
    ModalRunner::setNextHandler([](QDialog& dialog) { runUntilClosed(dialog); });  // conversion
    trigger(*w, "acConvert");
    ASSERT_TRUE(waitForRemote(*w));

    EXPECT_THAT(MessageBox::takeShownTexts(),
                ElementsAre(kComplete +
                            "\n\n4 file(s) converted came from this run's download.\n1 file(s) converted were in "
                            "the download folder before this run; progress.log names them.\nOpen the log?"));
    EXPECT_THAT(filesBelow(downloads()),
                ElementsAre("Converted/a.PNG", "Converted/old.PNG", "Converted/sub/d.PNG",
                            "Converted/sub/deeper/e.PNG", "Converted/two words.PNG", "a.png", "old.png",
                            "sub/d.png", "sub/deeper/e.png", "two words.png"));
    EXPECT_EQ(logLines("download.log").last().left(20), "Download stopped at ");
    EXPECT_THAT(logLines("progress.log").mid(logLines("progress.log").size() - 3),
                ElementsAre("Total images converted : 5", "Files from this run's download : 4",
                            "Files from before this run : 1"));
    // The list shows the remote folder again, sorted.
    EXPECT_THAT(names(w->items()->rows()), ElementsAre("sub", "Ünï", "a.png", "b.jpg", "two words.png"));
    EXPECT_FALSE(w->JobCancelled);
}

// An image already in the download folder is converted with the downloaded ones, and a result of an
// earlier run uploaded with this run's, unless "Work only on this run's files" leaves both out; the
// logs name them and the end box counts them.
TEST_F(FtpSourceTest, FilesFromBeforeTheRunAreNamedAndCountedOrLeftOut) {
    const struct {
        QByteArray onlyRunFiles;
        QStringList converted;
        QStringList uploaded;
        QString box;
        const char* progressLine;
    } cases[] = {
        {"0",
         {"Converted/a.PNG", "Converted/b.PNG", "Converted/old.PNG", "Converted/older.PNG"},
         {"a.PNG", "b.PNG", "old.PNG", "older.PNG"},
         kComplete +
             "\n\n2 file(s) converted came from this run's download."
             "\n1 file(s) converted were in the download folder before this run; progress.log names them."
             "\n\n3 file(s) to upload came from this run's conversion."
             "\n1 file(s) to upload were in the folder of converted files before this run; upload.log names "
             "them.\nOpen the log?",
         "From before this run : "},
        {"1",
         {"Converted/a.PNG", "Converted/b.PNG", "Converted/older.PNG"},
         {"a.PNG", "b.PNG"},
         kComplete +
             "\n\n2 file(s) converted came from this run's download."
             "\n1 file(s) in the download folder from before this run were left out."
             "\n\n2 file(s) to upload came from this run's conversion."
             "\n1 file(s) in the folder of converted files from before this run were left out.",
         "Left out, from before this run : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onlyRunFiles.toStdString());
        QDir(downloads()).removeRecursively();
        QDir(remote.filePath("incoming")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(remote.filePath("incoming")) && QDir().mkpath(downloads() + "/Converted"));
        QImage(8, 8, QImage::Format_RGB32).save(downloads() + "/old.png", "PNG");
        QImage(8, 8, QImage::Format_RGB32).save(downloads() + "/Converted/older.PNG", "PNG");
        writeFtpSettings("photos", 0,
                         "ImageConvertFormat=8\nFolderPlace=1\nUploadFiles=1\nUpFTPHost=127.0.0.1\n"
                         "UpFTPUser=tester\nUpFTPPass=secret\nUpFTPPath=incoming\nUpFTPPort=" +
                             QByteArray::number(server.port()) + "\nDownOnlyRunFiles=" + c.onlyRunFiles + "\n");
        auto w = open();
        w->items()->append({ItemData{1, true, "a.png", "a.png", ".PNG", true, 0, 100, 100},
                            ItemData{1, true, "b.jpg", "b.jpg", ".JPG", true, 0, 100, 100}});
        for (int i = 0; i < 3; ++i)  // download, conversion, upload
            ModalRunner::setNextHandler([](QDialog& dialog) { runUntilClosed(dialog); });
        trigger(*w, "acConvert");

        EXPECT_THAT(MessageBox::takeShownTexts(), ElementsAre(c.box));
        EXPECT_THAT(filesBelow(downloads()), ::testing::IsSupersetOf(c.converted));
        EXPECT_FALSE(filesBelow(downloads()).contains("Converted/old.PNG") && c.onlyRunFiles == "1");
        EXPECT_THAT(filesBelow(remote.filePath("incoming")), ElementsAreArray(c.uploaded));
        EXPECT_TRUE(logLines("progress.log").contains(c.progressLine + downloads() + "/old.png"));
        const bool olderNamed = logLines("upload.log").contains("From before this run : " + downloads() +
                                                                "/Converted/older.PNG");
        EXPECT_EQ(olderNamed, c.onlyRunFiles == "0");
    }
}

TEST_F(FtpSourceTest, CancelInTheDownloadWindowStopsTheCommand) {
    writeFtpSettings("photos", 0, "ImageConvertFormat=8\nFolderPlace=1\n");
    auto w = open();
    click(*w, "pbConnect");
    ModalRunner::setNextHandler([](QDialog& dialog) {
        auto& window = static_cast<TfrmFTPDownProgress&>(dialog);
        EXPECT_EQ(window.windowTitle(), "FTP work progress");
        EXPECT_EQ(window.lblFTPStatus->text(), "Connecting...");
        EXPECT_EQ(window.lblUploadFileNum->text(), "File :");
        EXPECT_EQ(window.pbarCurrSize->value(), 0);
        QTest::keyClick(&window, Qt::Key_Escape);
        runUntilClosed(window);
    });
    const int windowsBefore = ModalRunner::runCount();
    trigger(*w, "acConvert");
    ASSERT_TRUE(waitForRemote(*w));
    EXPECT_TRUE(w->JobCancelled);
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ElementsAre(kComplete + "\n\nThe command was cancelled before its end."));
    EXPECT_EQ(ModalRunner::runCount() - windowsBefore, 1) << "no conversion window after the download's";
    EXPECT_FALSE(logExists("progress.log"));
    EXPECT_THAT(names(w->items()->rows()), ElementsAre("sub", "Ünï", "a.png", "b.jpg", "two words.png"));
}

TEST_F(FtpSourceTest, ConvertWithoutALiveConnectionConnectsAgainAndShowsWhereItWrote) {
    auto w = openWithRemoteRows();
    ModalRunner::setNextHandler([](QDialog& dialog) { runUntilClosed(dialog); });  // download
    ModalRunner::setNextHandler([](QDialog& dialog) { runUntilClosed(dialog); });  // conversion
    trigger(*w, "acConvert");
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ElementsAre(kComplete + "\n\n2 file(s) converted came from this run's download."));
    EXPECT_THAT(filesBelow(downloads()), ElementsAre("Converted/a.PNG", "Converted/b.PNG", "a.png", "b.jpg"));
    // "Open folder" opens the folder the conversion wrote, not the first-run one.
    EXPECT_EQ(find<QLineEdit>(*w, "edtConvMovePath")->text(), downloads() + "/Converted");
}

// A download that cannot connect stops the command: what the download folder held before is not
// converted as if it had just arrived, and the end box says why.
TEST_F(FtpSourceTest, ADownloadThatCannotConnectSaysWhyAndConvertsNothing) {
    QDir().mkpath(downloads());
    QImage(8, 8, QImage::Format_RGB32).save(downloads() + "/old.png", "PNG");
    const struct {
        const char* password;
        int port;
        const char* cause;
    } cases[] = {
        {"wrong", 0, "Authentication failed."},
        {"secret", FtpServerProcess::freePort("127.0.0.1"), "connection refused"},
    };
    for (const auto& c : cases) {
        auto w = openWithRemoteRows();
        w->DownloadConnection.Password = QLatin1String(c.password);
        if (c.port)
            w->DownloadConnection.Port = c.port;
        ModalRunner::setNextHandler([](QDialog& dialog) { runUntilClosed(dialog); });
        MessageBox::setNextAnswer(QMessageBox::No);
        const int windowsBefore = ModalRunner::runCount();
        trigger(*w, "acConvert");
        EXPECT_EQ(ModalRunner::runCount() - windowsBefore, 1) << "no conversion window after the download's";
        EXPECT_THAT(MessageBox::takeShownTexts(),
                    ElementsAre(kComplete + "\n\nHost not found. Operation aborted.\n" + c.cause +
                                "\nThe download stopped early: 2 file(s) not downloaded.\nOpen the log?"));
        EXPECT_FALSE(logExists("progress.log"));
        EXPECT_THAT(filesBelow(downloads()), ElementsAre("old.png"));
    }
}

// A server whose certificate the system does not know: the window asks with the host and the
// fingerprint; No leaves it unconnected, Yes connects and is remembered for the host.
TEST_F(FtpSourceTest, AnUnknownCertificateIsTrustedOnceTheUserSaysYes) {
    FtpServerProcess tls;
    FtpServerProcess::PyftpdlibExtras extras;
    extras.certificatePath = home.filePath("server.pem");
    ASSERT_TRUE(tls.startPyftpdlib(remote.path(), "tester", "secret", extras)) << tls.log().toStdString();
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(extras.certificatePath);
    ASSERT_FALSE(certificates.isEmpty());
    const QString fingerprint = TFTPTls::fingerprint(certificates.first());
    writeFtpSettings("photos", tls.port(), "DownFTPTls=1\n");
    auto w = open();
    const auto question = AllOf(HasSubstr("Trust this certificate?"), HasSubstr("Host: 127.0.0.1"),
                                HasSubstr(fingerprint.toStdString()));
    struct Case {
        QMessageBox::StandardButton answer;
        bool asked;
        bool connected;
    };
    const Case cases[] = {{QMessageBox::No, true, false}, {QMessageBox::Yes, true, true}, {{}, false, true}};
    for (const Case& c : cases) {
        if (c.asked)
            MessageBox::setNextAnswer(c.answer);
        click(*w, "pbConnect");
        const QStringList shown = MessageBox::takeShownTexts();
        ASSERT_EQ(shown.size(), c.asked && !c.connected ? 2 : c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_THAT(shown.first().toStdString(), question);
        }
        EXPECT_EQ(find<TPicButton>(*w, "pbDisconnect")->isVisible(), c.connected);
        // A Yes is in the settings store before the window closes.
        EXPECT_EQ(settingsText().contains(TFTPTls::normalizedFingerprint(fingerprint).toUtf8()), c.connected);
        EXPECT_EQ(w->items()->rowCount() > 0, c.connected);
        click(*w, "pbDisconnect");
    }
    EXPECT_EQ(w->TrustedCertificates.forHost("127.0.0.1"),
              QStringList{TFTPTls::normalizedFingerprint(fingerprint)});
}

// The server ends an idle connection: the window says so and offers to connect again, the rows stay.
// A server that takes the next connection and never greets: the window goes on working while it
// waits, a second click makes no second connection, and Escape or Disconnect calls the attempt off,
// giving the window back as it was. The window may go while it waits.
TEST_F(FtpSourceTest, AClosedConnectionIsNoticedAndAnAttemptCanBeCalledOff) {
    FtpServerProcess idle;
    FtpServerProcess::PyftpdlibExtras extras;
    extras.idleTimeoutSeconds = 1;
    ASSERT_TRUE(idle.startPyftpdlib(remote.path(), "tester", "secret", extras)) << idle.log().toStdString();
    writeFtpSettings("photos", idle.port());
    auto w = open();
    click(*w, "pbConnect");
    ASSERT_EQ(w->items()->rowCount(), 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<TPicButton>(*w, "pbConnect")->isVisible(); }, 30000));
    const QString closed = statusLine(*w);
    EXPECT_EQ(closed,
              "Total items : 5 Selected items :3   The server closed the connection. "
              "Control connection timed out.");
    EXPECT_EQ(w->items()->rowCount(), 5);

    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    w->DownloadConnection.Port = silent.serverPort();
    for (const bool escape : {true, false}) {
        Q_EMIT find<TPicButton>(*w, "pbConnect")->clicked();
        bool timerFired = false;
        QTimer::singleShot(20, w.get(), [&] { timerFired = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return timerFired && silent.hasPendingConnections(); }, 10000));
        ASSERT_TRUE(w->remoteBusy());
        EXPECT_EQ(statusLine(*w), "Connecting to 127.0.0.1...");
        EXPECT_EQ(find<QListView>(*w, "lvItems")->cursor().shape(), Qt::BusyCursor);
        Q_EMIT find<TPicButton>(*w, "pbConnect")->clicked();
        QTest::qWait(300);
        const std::unique_ptr<QTcpSocket> attempt(silent.nextPendingConnection());
        EXPECT_FALSE(silent.hasPendingConnections()) << "a second connection";
        if (escape)
            QTest::keyClick(w.get(), Qt::Key_Escape);
        else
            Q_EMIT find<TPicButton>(*w, "pbDisconnect")->clicked();
        EXPECT_FALSE(w->remoteBusy());
        EXPECT_TRUE(find<TPicButton>(*w, "pbConnect")->isVisible());
        EXPECT_FALSE(find<TPicButton>(*w, "pbDisconnect")->isVisible());
        EXPECT_EQ(statusLine(*w), closed);
        EXPECT_EQ(ftpPath(*w), "photos");
        EXPECT_EQ(w->items()->rowCount(), 5);
        EXPECT_EQ(find<QListView>(*w, "lvItems")->cursor().shape(), Qt::ArrowCursor);
        EXPECT_TRUE(attempt->state() == QAbstractSocket::UnconnectedState ||
                    attempt->waitForDisconnected(5000))
            << "the attempt goes on";
    }
    EXPECT_TRUE(MessageBox::takeShownTexts().isEmpty());

    // A refresh while unconnected empties the list and counts what it shows.
    check(*w, "cbFullListMode", true);
    EXPECT_EQ(w->items()->rowCount(), 0);
    EXPECT_THAT(statusLine(*w).toStdString(), StartsWith("Total items : 0 Selected items :0"));

    Q_EMIT find<TPicButton>(*w, "pbConnect")->clicked();
    ASSERT_TRUE(w->remoteBusy());
    w.reset();
}

// vsftpd refuses "CWD " with nothing after it: none is sent, neither for an empty path nor after a
// stored folder that is gone, which leaves the server in the login folder anyway.
TEST_F(FtpSourceTest, TheLoginFolderIsListedWithoutAnEmptyCwd) {
    QTemporaryDir root;
    QTemporaryDir config;
    FtpServerProcess vsftpd;
    ASSERT_TRUE(vsftpd.startVsftpd(root.path(), config.path())) << vsftpd.log().toStdString();
    for (const char* path : {"", "gone"}) {
        writeSettings("ItemSource=1\nDownFTPUser=anonymous\nDownFTPPort=" +
                      QByteArray::number(vsftpd.port()) + "\nDownFTPPath=" + path + "\n");
        auto w = open();
        click(*w, "pbConnect");
        EXPECT_TRUE(MessageBox::takeShownTexts().isEmpty()) << path;
        EXPECT_TRUE(find<TPicButton>(*w, "pbDisconnect")->isVisible()) << path;
        EXPECT_THAT(names(w->items()->rows()), ElementsAre("pub")) << path;
        EXPECT_EQ(ftpPath(*w), "") << path;
    }
}

}  // namespace
