// The download job against real servers on loopback: pyftpdlib, and once vsftpd.
#include "downjobfixture.h"
#include "ftp/ftpsession.h"
#include "ftpserverprocess.h"
#include "qtprinters.h"
#include "support/processlist.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>

namespace {

// Login of the pyftpdlib server shared by the whole suite.
const QString kUser = "loader";
const QString kPassword = "pw";
constexpr qint64 kHugeSize = qint64(5) << 30;  // past 32 bits; sparse on the server's disk

// One pyftpdlib server and one remote tree serve every test in the suite, while each test gets its
// own local folder. m_logStart marks where the server log stood when the test began.
class DownJobServer : public ::testing::Test {
protected:
    // photos/ a.jpg, album/ (deeper/c.bmp, link.jpg -> ../a.jpg, notes.txt, Ünïcödé.gif), latest -> a.jpg,
    // readme.txt, skip.jpg, two words.png; huge/huge.tif; cut/ 1.jpg ... 5.jpg, inner/6.jpg
    static void SetUpTestSuite() {
        s_root = std::make_unique<QTemporaryDir>();
        const QDir root(s_root->path());
        root.mkpath("photos/album/deeper");
        root.mkpath("huge");
        root.mkpath("cut/inner");
        // Each file holds "bytes of " followed by its relative name, which served() rebuilds to
        // check a download's content.
        for (const QString name : {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "inner/6.jpg"})
            writeFile(root.filePath("cut/" + name), "bytes of " + name.toUtf8());
        for (const QString name : {"a.jpg", "album/deeper/c.bmp", "album/notes.txt", "album/Ünïcödé.gif",
                                   "readme.txt", "skip.jpg", "two words.png"})
            writeFile(root.filePath("photos/" + name), "bytes of " + name.toUtf8());
        // Two symbolic links: one inside album pointing back up to a.jpg, and one named latest
        // with no extension.
        QFile::link("../a.jpg", root.filePath("photos/album/link.jpg"));
        QFile::link("a.jpg", root.filePath("photos/latest"));
        QFile huge(root.filePath("huge/huge.tif"));
        // resize sets the 5 GiB length without the test writing those bytes.
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(kHugeSize));
        s_server = std::make_unique<FtpServerProcess>();
        ASSERT_TRUE(s_server->startPyftpdlib(s_root->path(), kUser, kPassword, "127.0.0.1", true))
            << s_server->log().toStdString();
    }
    // The server is stopped before the folder it serves is removed.
    static void TearDownTestSuite() {
        s_server.reset();
        s_root.reset();
    }

    // Stops each test at once if suite setup ended before the server was made.
    void SetUp() override { ASSERT_TRUE(s_server); }

    // The server's address, port and login, with testExtensions; tests set OverwriteOld and
    // IncludeSubfolders themselves where they matter.
    DownParams params(const QString& remoteFolder = "photos") const {
        DownParams p;
        p.Connection.Host = s_server->address();
        p.Connection.Port = s_server->port();
        p.Connection.User = kUser;
        p.Connection.Password = kPassword;
        p.RemoteFolder = remoteFolder;
        p.DownloadFolder = down();
        p.Extensions = testExtensions();
        return p;
    }
    QString down() const { return m_local.filePath("down"); }
    QString logPath() const { return m_local.filePath("download.log"); }
    static QByteArray served(const QString& name) { return "bytes of " + name.toUtf8(); }
    // What the server logged during this test.
    QString serverLogSinceStart() const { return s_server->log(200).mid(m_logStart); }

    static std::unique_ptr<QTemporaryDir> s_root;
    static std::unique_ptr<FtpServerProcess> s_server;
    QTemporaryDir m_local;
    // Set when the fixture is built, before the test body runs, so serverLogSinceStart sees only
    // this test's lines. Both calls pass log() the same argument, so the offset fits.
    qsizetype m_logStart = s_server ? s_server->log(200).size() : 0;
};

std::unique_ptr<QTemporaryDir> DownJobServer::s_root;
std::unique_ptr<FtpServerProcess> DownJobServer::s_server;

TEST_F(DownJobServer, FullDownloadWritesEveryLineInOrderAndCopiesTheImagesOfTheTree) {
    // The second argument of remoteRow marks a row. Here four rows are marked and skip.jpg is not,
    // which is why skip.jpg logs only its Retreive line.
    const QList<ItemData> rows = {remoteRow("a.jpg", true), remoteRow("album", true, false),
                                  remoteRow("readme.txt", true), remoteRow("skip.jpg", false),
                                  remoteRow("two words.png", true)};
    DownParams p = params();
    p.IncludeSubfolders = true;
    TestDownHost host(p);
    const DownRun run = runDownJob(host, rows, logPath());

    const QString d = down();
    // Lines for one fetched file. The extension line gives the extension's place in
    // testExtensions: jpg 0, png 1, gif 2, tif 3, bmp 4, and -1 for one not listed, as with
    // readme.txt. In the other lines -1 means yes and 0 means no.
    const auto fetched = [](int position, const QString& remotePath = {}) {
        QStringList lines{"OldFileExists ? : 0", "Extension alloved ? : " + QString::number(position)};
        if (!remotePath.isEmpty())
            lines << "Remote file : " + remotePath;
        return lines << "Downloaded ? : -1";
    };
    // Inside album: deeper/c.bmp, then Ünïcödé.gif; notes.txt and the link are left out.
    const QStringList expected =
        logHeader(rows, d, true) +
        QStringList{"Connected ?: -1", "CurrentDir ?: /photos", "ItemsCount ?: 5",
                    "Retreive : " + d + "/a.jpg"} +
        fetched(0) + QStringList{"Retreive : " + d + "/album"} + fetched(4, "album/deeper/c.bmp") +
        fetched(2, "album/Ünïcödé.gif") +
        QStringList{"Retreive : " + d + "/readme.txt", "OldFileExists ? : 0", "Extension alloved ? : -1",
                    "Retreive : " + d + "/skip.jpg", "Retreive : " + d + "/two words.png"} +
        fetched(1) + QStringList{"Download stopped at <time>"};
    // The whole log must match line for line, in order. The stop line's time is shown as <time>.
    EXPECT_EQ(run.log, expected);
    EXPECT_EQ(run.result.ending, DownJobResult::Ending::Completed);
    // The four images are a.jpg, deeper/c.bmp, Ünïcödé.gif and two words.png; the text files, the
    // unmarked image and the link are not counted.
    EXPECT_EQ(run.result.filesFetched, 4);
    EXPECT_EQ(run.result.filesNotDownloaded, 0);
    EXPECT_EQ(run.result.foldersNotCopied, 0);
    EXPECT_FALSE(run.result.cancelled);
    EXPECT_FALSE(run.result.endedEarly());

    for (const QString name : {"a.jpg", "album/deeper/c.bmp", "album/Ünïcödé.gif", "two words.png"})
        EXPECT_EQ(readFile(d + "/" + name), served(name)) << name.toStdString();
    for (const QString name : {"readme.txt", "skip.jpg", "album/notes.txt", "album/link.jpg"})
        EXPECT_FALSE(QFileInfo::exists(d + "/" + name)) << name.toStdString();
    // The last status belongs to the last file started, and its byte count equals that file's
    // whole size.
    ASSERT_FALSE(host.statuses.isEmpty());
    const DownStatus& last = host.statuses.last();
    EXPECT_EQ(last.FilesStarted, 4);
    EXPECT_EQ(last.CurrentFileName, "two words.png");
    EXPECT_EQ(last.CurrentFileBytes, served("two words.png").size());
}

TEST_F(DownJobServer, OverwriteDecidesWhetherAnOldCopyIsReplacedAndFoldersNeedSubfolders) {
    // Both passes start from the same old copy of a.jpg, so only the overwrite setting differs.
    for (const bool overwrite : {false, true}) {
        QDir(down()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(down()));
        ASSERT_TRUE(writeFile(down() + "/a.jpg", "old copy"));
        DownParams p = params();
        p.OverwriteOld = overwrite;
        TestDownHost host(p);
        const QList<ItemData> rows = {remoteRow("a.jpg", true), remoteRow("album", true, false)};
        const DownRun run = runDownJob(host, rows, logPath());

        // The log after the item count is the same in both passes. With subfolders off, the album
        // row is logged but never entered or made.
        EXPECT_EQ(run.log.mid(run.log.indexOf("ItemsCount ?: 2") + 1),
                  QStringList({"Retreive : " + down() + "/a.jpg", "OldFileExists ? : -1",
                               "Extension alloved ? : 0", "Downloaded ? : -1",
                               "Retreive : " + down() + "/album", "Download stopped at <time>"}))
            << overwrite;
        EXPECT_EQ(readFile(down() + "/a.jpg"), overwrite ? served("a.jpg") : QByteArray("old copy"));
        EXPECT_EQ(run.result.filesFetched, overwrite ? 1 : 0);
        EXPECT_EQ(run.result.filesKept, overwrite ? 0 : 1);
        EXPECT_FALSE(QFileInfo::exists(down() + "/album"));
    }
    // The file kept was never asked for.
    EXPECT_EQ(serverLogSinceStart().count("<- RETR a.jpg"), 1);
}

// The stop is requested from the log callback as soon as the first file reports its download, so
// the job notices it before the next row is fetched.
TEST_F(DownJobServer, CancelBetweenFilesStopsTheLoopAndStillWritesTheStopLine) {
    bool stopAfterFirst = false;
    DownParams p = params();
    p.IncludeSubfolders = true;
    TestDownHost host(p);
    const QList<ItemData> rows = {remoteRow("a.jpg", true), remoteRow("two words.png", true),
                                  remoteRow("album", true, false), remoteRow("skip.jpg", false)};
    const DownRun run = runDownJob(host, rows, logPath(), [&](const QString& line) {
        if (line.startsWith("Downloaded ? : "))
            host.stopRequested = stopAfterFirst = true;
    });
    ASSERT_TRUE(stopAfterFirst);
    // The second row still logs its Retreive line before the stop is noticed; then come the cancel
    // line and the usual stop line.
    EXPECT_EQ(run.log.mid(run.log.size() - 4),
              QStringList({"Downloaded ? : -1", "Retreive : " + down() + "/two words.png",
                           "Download ended early: cancelled", "Download stopped at <time>"}));
    // A cancel between files still ends as Completed, with cancelled set and "cancelled" as the
    // cause.
    EXPECT_EQ(run.result.ending, DownJobResult::Ending::Completed);
    EXPECT_TRUE(run.result.cancelled);
    EXPECT_EQ(run.result.cause, "cancelled");
    EXPECT_EQ(run.result.filesFetched, 1);
    // Never reached: the marked image and the marked folder, not the unmarked row.
    EXPECT_EQ(run.result.filesNotDownloaded, 1);
    // The album row was never reached, so it counts as one folder not copied.
    EXPECT_EQ(run.result.foldersNotCopied, 1);
    EXPECT_FALSE(serverLogSinceStart().contains("<- RETR two words.png"));
}

// The file is past 32 bits, so its size also shows that a folder's entries keep all 64 of them.
TEST_F(DownJobServer, CancelDuringATransferAbortsItAndKeepsTheOldCopy) {
    // An empty remote folder stays in the login folder, where huge sits.
    DownParams p = params("");
    p.IncludeSubfolders = true;
    p.OverwriteOld = true;
    ASSERT_TRUE(QDir().mkpath(down() + "/huge"));
    ASSERT_TRUE(writeFile(down() + "/huge/huge.tif", "old copy"));
    TestDownHost host(p);
    // Asks for a stop as soon as the first bytes of the file have arrived, while the transfer is
    // under way.
    host.stopWhen = [](const DownStatus& status) { return status.CurrentFileBytes > 0; };
    const DownRun run = runDownJob(host, {remoteRow("huge", true, false)}, logPath());

    // Unlike a cancel between files, a cancel during a transfer ends as FtpFailed.
    EXPECT_EQ(run.result.ending, DownJobResult::Ending::FtpFailed);
    EXPECT_TRUE(run.result.cancelled);
    EXPECT_EQ(run.log.mid(run.log.size() - 3),
              QStringList({"Extension alloved ? : 3", "Remote file : huge/huge.tif",
                           "Download ended early while fetching huge/huge.tif: cancelled"}));
    EXPECT_EQ(run.result.foldersNotCopied, 0) << "its one file is counted instead";
    EXPECT_EQ(run.result.filesNotDownloaded, 1);
    EXPECT_EQ(readFile(down() + "/huge/huge.tif"), "old copy");
    // Only the old file is there, with no partial download beside it.
    EXPECT_EQ(QDir(down() + "/huge").entryList(QDir::Files | QDir::Hidden), QStringList{"huge.tif"});
    // The first status after the file starts carries the size from the listing. 5 << 30 is
    // 5368709120, which needs more than 32 bits.
    const auto started = std::find_if(host.statuses.cbegin(), host.statuses.cend(),
                                      [](const DownStatus& status) { return status.FilesStarted == 1; });
    ASSERT_NE(started, host.statuses.cend());
    EXPECT_EQ(started->CurrentFileSize, kHugeSize);
    // The client must have sent ABOR to stop the transfer on the server side.
    EXPECT_TRUE(s_server->waitForLog("<- ABOR")) << serverLogSinceStart().toStdString();
}

TEST_F(DownJobServer, MissingDownloadFolderEndsBeforeAnyConnection) {
    ASSERT_TRUE(writeFile(m_local.filePath("plain file"), "x"));
    // Two unusable folders: none at all, and one below a plain file, which cannot be created.
    for (const QString& folder : {QString(), m_local.filePath("plain file/sub")}) {
        DownParams p = params();
        p.DownloadFolder = folder;
        p.Connection.Port = FtpServerProcess::freePort("127.0.0.1");  // nothing listens there
        TestDownHost host(p);
        const QList<ItemData> rows = {remoteRow("a.jpg", true)};
        const DownRun run = runDownJob(host, rows, logPath());
        // No connection lines follow the header: the run goes straight to the early end, before
        // any connection is tried.
        EXPECT_EQ(run.log, logHeader(rows, folder, false) +
                               QStringList({"Download ended early: the download folder cannot be made",
                                            "Download stopped at <time>"}));
        // The host is told exactly once that the folder is missing.
        EXPECT_EQ(host.folderMissingCalls, 1);
        EXPECT_EQ(run.result.ending, DownJobResult::Ending::FolderUnusable);
    }
}

// The download of a vsftpd test server's anonymous login into downloadFolder.
DownParams anonymousParams(const FtpServerProcess& server, const QString& downloadFolder) {
    DownParams p;
    p.Connection.Host = server.address();
    p.Connection.Port = server.port();
    // No password is set for the anonymous login.
    p.Connection.User = "anonymous";
    p.DownloadFolder = downloadFolder;
    p.Extensions = testExtensions();
    return p;
}

// The main window browsing the login folder: no CWD at all, which vsftpd would refuse when empty.
TEST(DownJobVsftpd, EmptyRemoteFolderStaysInTheLoginFolder) {
    // Fails outright, naming where vsftpd comes from, when it is not installed.
    ASSERT_TRUE(QFile::exists("/usr/sbin/vsftpd")) << "scripts/setup installs vsftpd";
    QTemporaryDir root;
    QTemporaryDir config;
    QTemporaryDir local;
    ASSERT_TRUE(writeFile(root.filePath("a.jpg"), "anonymous"));
    FtpServerProcess server;
    ASSERT_TRUE(server.startVsftpd(root.path(), config.path())) << server.log().toStdString();

    TestDownHost host(anonymousParams(server, local.filePath("down")));
    const DownRun run = runDownJob(host, {remoteRow("a.jpg", true)}, local.filePath("download.log"));

    EXPECT_TRUE(run.log.contains("CurrentDir ?: /"));
    EXPECT_EQ(run.log.last(), "Download stopped at <time>");
    EXPECT_EQ(run.result.ending, DownJobResult::Ending::Completed) << run.result.error.Text.toStdString();
    EXPECT_EQ(readFile(local.filePath("down/a.jpg")), "anonymous");
    // vsftpd's own log must show no CWD at all.
    EXPECT_FALSE(server.log().contains("CWD")) << server.log().toStdString();
}

// What ends a run early is named in the log's last line and in the result, the rows after it counted.
TEST_F(DownJobServer, AnEarlyEndSaysWhyAndCountsWhatWasNotReached) {
    struct Case {
        const char* what;
        QString remoteFolder;
        int port;  // 0: the server's
        QString lastLine;
    };
    // A free port nothing listens on, so the connection is refused.
    const int nobody = FtpServerProcess::freePort("127.0.0.1");
    // In the refused-folder case only the start of the last line is fixed, because the server's
    // own words follow it.
    const QList<Case> cases = {
        {"nothing listens", "photos", nobody,
         QString("Download ended early while connecting to 127.0.0.1:%1: connection refused").arg(nobody)},
        {"folder refused", "nowhere", 0, "Download ended early while entering nowhere: "},
    };
    for (const Case& c : cases) {
        DownParams p = params(c.remoteFolder);
        p.IncludeSubfolders = true;
        if (c.port)
            p.Connection.Port = c.port;
        TestDownHost host(p);
        const DownRun run =
            runDownJob(host, {remoteRow("a.jpg", true), remoteRow("album", true, false)}, logPath());

        ASSERT_FALSE(run.log.isEmpty());
        EXPECT_TRUE(run.log.last().startsWith(c.lastLine)) << run.log.last().toStdString();
        EXPECT_TRUE(run.result.endedEarly()) << c.what;
        // Both the file row and the folder row count as not reached when the run ends before
        // either one.
        EXPECT_EQ(run.result.filesNotDownloaded, 1) << c.what;
        EXPECT_EQ(run.result.foldersNotCopied, 1) << c.what;
    }
}

// A folder the run left half done counts the files it listed and did not fetch, one by one; a folder
// below it never entered counts as a folder, its files unknown. The server's listing order decides
// which entries come after the file that fails, so the expected counts are taken from it.
TEST_F(DownJobServer, AFolderCutShortCountsTheFilesItListedAndDidNotFetch) {
    // A separate session lists cut first, because the server's order decides which entries come
    // after 3.jpg.
    TFTPSession lister;
    lister.applySettings(params().Connection);
    ASSERT_TRUE(lister.Connect() && lister.EnterFolder("cut") && lister.ListFolder());
    QList<TFTPListEntry> listed = lister.ListingEntries();
    // Drops . and .. so only real entries are counted.
    listed.removeIf([](const TFTPListEntry& e) { return TFTPListEntry::isDotName(e.Name); });
    const auto failing = std::find_if(listed.cbegin(), listed.cend(),
                                      [](const TFTPListEntry& e) { return e.Name == "3.jpg"; });
    ASSERT_NE(failing, listed.cend());
    int fetched = 0;
    int filesLeft = 1;  // 3.jpg itself
    int foldersLeft = 0;
    // Worked example: the order 1, 2, 3, 4, 5, inner gives fetched 2, filesLeft 3 (3.jpg, 4.jpg
    // and 5.jpg) and foldersLeft 1. The order inner, 1, 2, 3, 4, 5 gives fetched 3, counting
    // inner's one image, with filesLeft 3 and foldersLeft 0.
    for (auto e = listed.cbegin(); e != listed.cend(); ++e) {
        const bool folder = e->Kind == TFTPEntryKind::Directory;
        if (e < failing)
            ++fetched;  // inner holds one image
        else if (e > failing)
            ++(folder ? foldersLeft : filesLeft);
    }

    // A folder where 3.jpg is to go makes its fetch fail.
    ASSERT_TRUE(QDir().mkpath(down() + "/cut/3.jpg"));
    DownParams p = params("");
    p.IncludeSubfolders = true;
    TestDownHost host(p);
    // huge comes after cut and is never entered, so it adds one folder not copied.
    const DownRun run =
        runDownJob(host, {remoteRow("cut", true, false), remoteRow("huge", true, false)}, logPath());

    EXPECT_EQ(run.result.ending, DownJobResult::Ending::FtpFailed);
    EXPECT_EQ(run.log.last(),
              "Download ended early while fetching cut/3.jpg: Destination file already exists.");
    // Every entry before 3.jpg was fetched, inner's single image included.
    EXPECT_EQ(run.result.filesFetched, fetched);
    EXPECT_EQ(run.result.filesNotDownloaded, filesLeft);
    EXPECT_EQ(run.result.foldersNotCopied, foldersLeft + 1) << "huge was never entered";
}

// vsftpd's session process killed in the middle of a file: the server says "500 OOPS: child died" and
// hangs up. The run tells the lost connection first, then the server's words.
TEST(DownJobVsftpd, AConnectionTheServerDroppedIsSaidToBeLost) {
    QTemporaryDir root;
    QTemporaryDir config;
    QTemporaryDir local;
    QFile big(root.filePath("big.jpg"));
    // 256 << 20 is 268435456 bytes, a 256 MiB file.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(256) << 20));
    big.close();
    FtpServerProcess server;
    ASSERT_TRUE(server.startVsftpd(root.path(), config.path())) << server.log().toStdString();

    TestDownHost host(anonymousParams(server, local.filePath("down")));
    qint64 killed = 0;
    // At the first status with bytes received, kills the matching vsftpd process with the highest
    // process id. The matching processes are those started with this test's config file. The
    // callback never asks the job itself to stop.
    host.stopWhen = [&](const DownStatus& status) {
        if (status.CurrentFileBytes > 0 && killed == 0) {
            // The listener and the session's two processes.
            const QList<qint64> servers = processesWithArgument(
                [&](const QString& argument) { return argument == config.filePath("vsftpd.conf"); });
            // Zero when no matching process was found, so a later status tries again.
            killed = servers.isEmpty() ? 0 : *std::max_element(servers.cbegin(), servers.cend());
            if (killed != 0)
                ::kill(pid_t(killed), SIGKILL);
        }
        return false;
    };
    const QList<ItemData> rows = {remoteRow("big.jpg", true), remoteRow("after.jpg", true)};
    const DownRun run = runDownJob(host, rows, local.filePath("download.log"));

    // Makes sure a process was actually killed; otherwise the checks below would prove nothing.
    ASSERT_NE(killed, 0);
    // Which of its two session processes dies decides the words: "child died", "priv_sock_get_cmd".
    const QString cause = "The connection to the server was lost. OOPS: ";
    // Only the start of the cause is fixed; what follows "OOPS: " depends on which session process
    // died.
    EXPECT_TRUE(run.result.cause.startsWith(cause)) << run.result.cause.toStdString();
    EXPECT_TRUE(run.result.connectionLost);
    EXPECT_EQ(run.log.last(), "Download ended early while fetching big.jpg: " + run.result.cause);
    // Both rows count: big.jpg, which broke off, and after.jpg, which was never reached.
    EXPECT_EQ(run.result.filesNotDownloaded, 2);
}

}  // namespace
