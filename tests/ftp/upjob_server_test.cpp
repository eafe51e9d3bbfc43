// The upload job against real servers on loopback: pyftpdlib, and once vsftpd.
#include "downjobfixture.h"
#include "ftpserverprocess.h"
#include "qtprinters.h"
#include "testfiles.h"
#include "upjobfixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kUser = "uploader";
const QString kPassword = "pw";
constexpr qint64 kHugeSize = qint64(5) << 30;  // past 32 bits; sparse on disk

// Shares one pyftpdlib server and its root folder across the suite; each test gets its own remote
// folder named after the test and fresh local folders, so tests do not see each other's files.
class UpJobServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_root = std::make_unique<QTemporaryDir>();
        s_server = std::make_unique<FtpServerProcess>();
        // The root folder exists before the server starts on it, and the login matches kUser and
        // kPassword used by params().
        ASSERT_TRUE(s_server->startPyftpdlib(s_root->path(), kUser, kPassword, "127.0.0.1", true))
            << s_server->log().toStdString();
    }
    static void TearDownTestSuite() {
        // The server is reset before the folder it serves.
        s_server.reset();
        s_root.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(s_server);
        // The test name doubles as the remote folder, so each test starts from an empty folder of
        // its own.
        m_name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_TRUE(QDir(s_root->path()).mkpath(m_name));
    }

    // Defaults to walking subfolders and leaving existing remote files alone; the remote path is
    // this test's own folder.
    UpParams params(bool includeSubfolders = true, bool overwrite = false) const {
        UpParams p;
        p.Connection.Host = s_server->address();
        p.Connection.Port = s_server->port();
        p.Connection.User = kUser;
        p.Connection.Password = kPassword;
        p.Connection.RemotePath = m_name;
        p.Connection.OverwriteOld = overwrite;
        p.IncludeSubfolders = includeSubfolders;
        p.Extensions = testExtensions();
        return p;
    }
    QString remote() const { return s_root->filePath(m_name); }
    QString local(const QString& path = {}) const {
        // Without a path, gives the local folder itself.
        return path.isEmpty() ? m_local.path() : m_local.filePath(path);
    }
    // The commands the server got during this test, without the login.
    QStringList commands() const {
        QStringList lines;
        static const QRegularExpression command("<- (.*)$");
        // Skips the log up to m_logStart, so only this test's commands, the text after "<- ", are
        // kept.
        for (const QString& line : s_server->log(200).mid(m_logStart).split('\n')) {
            const QRegularExpressionMatch match = command.match(line);
            // Login and transfer setup lines are dropped so that expectations list only the
            // commands that change or read the tree.
            static const QRegularExpression skipped("^(USER|PASS|PORT|TYPE|SYST) ?");
            if (match.hasMatch() && !match.captured(1).contains(skipped))
                lines << match.captured(1);
        }
        return lines;
    }

    static std::unique_ptr<QTemporaryDir> s_root;
    static std::unique_ptr<FtpServerProcess> s_server;
    QString m_name;
    QTemporaryDir m_local;
    QTemporaryDir m_elsewhere;
    // Set when the fixture is built, after the suite's server started; tests that run several
    // cases set it again before each case.
    qsizetype m_logStart = s_server ? s_server->log(200).size() : 0;
};

// Static members of the fixture need a definition outside the class.
std::unique_ptr<QTemporaryDir> UpJobServer::s_root;
std::unique_ptr<FtpServerProcess> UpJobServer::s_server;

// a.jpg, notes.txt, .hidden.jpg, "Fotos 2025"/ (b.png, readme.txt, .secret.png, e.jpg -> ../a.jpg,
// linked -> a folder elsewhere holding x.jpg, Ünïcödé/ (c.gif, deeper/ (d.bmp)))
void makeLocalTree(const QString& root, const QString& elsewhere) {
    const QDir dir(root);
    dir.mkpath("Fotos 2025/Ünïcödé/deeper");
    // Each file's content is "local " plus its relative path, so a remote file's bytes show which
    // local file was sent.
    for (const QString name :
         {"a.jpg", "notes.txt", ".hidden.jpg", "Fotos 2025/b.png", "Fotos 2025/readme.txt",
          "Fotos 2025/.secret.png", "Fotos 2025/Ünïcödé/c.gif", "Fotos 2025/Ünïcödé/deeper/d.bmp"})
        writeFile(dir.filePath(name), "local " + name.toUtf8());
    writeFile(elsewhere + "/x.jpg", "elsewhere");
    // The link target is relative to the link's folder, so e.jpg points at the root's a.jpg.
    QFile::link("../a.jpg", dir.filePath("Fotos 2025/e.jpg"));
    QFile::link(elsewhere, dir.filePath("Fotos 2025/linked"));
}

// The walk skips hidden files and non-images, follows the e.jpg link as a file but does not walk
// the linked folder, leaving five files: a.jpg, b.png, e.jpg, c.gif and d.bmp. "Fotos 2025"
// already exists remotely, so only the two deeper folders are made.
TEST_F(UpJobServer, MirrorsATreeDepthFirstAndCreatesOnlyTheMissingFolders) {
    makeLocalTree(local(), m_elsewhere.path());
    ASSERT_TRUE(QDir(remote()).mkpath("Fotos 2025"));
    TestUpHost host(params(), localRows(local(), true));
    const UpJobResult result = runUpJob(host, 10000, local("upload.log"));

    EXPECT_EQ(result.ending, UpJobResult::Ending::Completed) << result.error.Text.toStdString();
    EXPECT_FALSE(result.endedEarly());
    EXPECT_EQ(result.filesTotal, 5);
    EXPECT_EQ(result.filesStored, 5);
    EXPECT_EQ(result.filesLeftAlone + result.filesNotUploaded, 0);
    EXPECT_EQ(treeBelow(remote()),
              QStringList({"Fotos 2025", "Fotos 2025/b.png", "Fotos 2025/e.jpg", "Fotos 2025/Ünïcödé",
                           "Fotos 2025/Ünïcödé/c.gif", "Fotos 2025/Ünïcödé/deeper",
                           "Fotos 2025/Ünïcödé/deeper/d.bmp", "a.jpg"}));
    EXPECT_EQ(readFile(remote() + "/Fotos 2025/Ünïcödé/deeper/d.bmp"),
              "local Fotos 2025/Ünïcödé/deeper/d.bmp");
    EXPECT_EQ(readFile(remote() + "/Fotos 2025/e.jpg"), "local a.jpg");

    QStringList sent = commands();
    // Temporary names carry 16 random hex digits, masked so the expected command lists stay fixed.
    sent.replaceInStrings(QRegularExpression("\\.vantorix-[0-9a-f]{16}\\.part"), "<temp>");
    EXPECT_EQ(sent.filter(QRegularExpression("^MKD ")), QStringList({"MKD Ünïcödé", "MKD deeper"}));
    // Each folder is filled and left before its parent goes on; a new file arrives under a temporary
    // name, its size checked, and only then takes its own.
    const qsizetype deeper = sent.indexOf("CWD deeper");
    ASSERT_GE(deeper, 0) << sent.join('\n').toStdString();
    EXPECT_EQ(sent.mid(deeper, 8), QStringList({"CWD deeper", "LIST", "STOR <temp>", "SIZE <temp>",
                                                "RNFR <temp>", "RNTO d.bmp", "CDUP", "LIST"}))
        << sent.join('\n').toStdString();
    // One CDUP for each folder entered: deeper, Ünïcödé and "Fotos 2025".
    EXPECT_EQ(sent.count("CDUP"), 3);
    ASSERT_FALSE(host.statuses.isEmpty());
    EXPECT_EQ(host.statuses.last().FilesStarted, 5);
    EXPECT_EQ(host.statuses.last().FilesTotal, 5);

    // The walk's order within a folder is the file system's: the log is compared line by line as a set.
    const QStringList log = maskedLogLines(local("upload.log"));
    // Start and stop, server and remote folder, five stored files and two created folders make
    // eleven lines.
    ASSERT_EQ(log.size(), 11) << log.join('\n').toStdString();
    EXPECT_EQ(log.first(), "Upload started at <time>");
    EXPECT_EQ(log.last(), "Upload stopped at <time>");
    for (const QString& line :
         {"Server : 127.0.0.1:" + QString::number(s_server->port()), "Remote folder : " + m_name,
          QString("Stored : a.jpg"), QString("Stored : Fotos 2025/b.png"),
          QString("Stored : Fotos 2025/e.jpg"), QString("Folder created : Fotos 2025/Ünïcödé"),
          QString("Stored : Fotos 2025/Ünïcödé/c.gif"), QString("Folder created : Fotos 2025/Ünïcödé/deeper"),
          QString("Stored : Fotos 2025/Ünïcödé/deeper/d.bmp")})
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
}

TEST_F(UpJobServer, WithoutSubfoldersAMarkedFolderIsCountedButNeitherCreatedNorWalked) {
    makeLocalTree(local(), m_elsewhere.path());
    QList<ItemData> rows = localRows(local(), false);
    // Hidden files and notes.txt give no row, leaving the folder first and a.jpg.
    ASSERT_EQ(rows.size(), 2);  // "Fotos 2025", a.jpg
    rows[0].Marked = true;
    TestUpHost host(params(false), rows);
    const UpJobResult result = runUpJob(host);

    EXPECT_EQ(result.ending, UpJobResult::Ending::Completed);
    // The marked folder counts its own image files, b.png and e.jpg, though neither is sent.
    EXPECT_EQ(result.filesTotal, 3);  // a.jpg, and b.png and e.jpg of the folder's own files
    EXPECT_EQ(result.filesStored, 1);
    EXPECT_EQ(treeBelow(remote()), QStringList{"a.jpg"});
    EXPECT_EQ(commands().filter(QRegularExpression("^(MKD|CWD Fotos)")), QStringList());
}

TEST_F(UpJobServer, OverwriteDecidesHowAnExistingRemoteNameInAnyLetterCaseIsTreated) {
    struct Case {
        bool overwrite;
        QString remoteName;
        QStringList tree;
        QStringList commands;  // after the first listing
    };
    // The old file is first renamed onto itself. With overwrite off that leaves it alone. With
    // overwrite on and a name differing only in case, the old file is moved to an .old name, the
    // temporary file takes the local name, and the old copy is deleted. With the same name, the
    // temporary file is renamed straight onto it.
    const QList<Case> cases = {
        {false, "a.jpg", {"a.jpg"}, {"RNFR a.jpg", "RNTO a.jpg"}},
        {true,
         "a.jpg",
         {"A.JPG"},
         {"RNFR a.jpg", "RNTO a.jpg", "STOR <temp>", "SIZE <temp>", "RNFR a.jpg", "RNTO <old>", "RNFR <temp>",
          "RNTO A.JPG", "DELE <old>"}},
        {true,
         "A.JPG",
         {"A.JPG"},
         {"RNFR A.JPG", "RNTO A.JPG", "STOR <temp>", "SIZE <temp>", "RNFR <temp>", "RNTO A.JPG"}},
    };
    // The local name is A.JPG in every case, so the remote tree shows which name won.
    ASSERT_TRUE(writeFile(local("A.JPG"), "new"));
    for (const Case& c : cases) {
        // Each case starts from an empty remote folder and reads only its own part of the log.
        QDir(remote()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(remote()));
        ASSERT_TRUE(writeFile(remote() + "/" + c.remoteName, "old"));
        m_logStart = s_server->log(200).size();
        TestUpHost host(params(false, c.overwrite), localRows(local(), false));
        const UpJobResult result = runUpJob(host, 10000, local("upload.log"));

        EXPECT_EQ(result.ending, UpJobResult::Ending::Completed) << result.error.Text.toStdString();
        EXPECT_EQ(result.filesStored, c.overwrite ? 1 : 0);
        EXPECT_EQ(result.filesLeftAlone, c.overwrite ? 0 : 1);
        ASSERT_EQ(host.statuses.size(), c.overwrite ? 2 : 1);  // the file's start, and its one block
        EXPECT_EQ(host.statuses[0].FilesStarted, 1);
        EXPECT_EQ(treeBelow(remote()), c.tree);
        EXPECT_EQ(readFile(remote() + "/" + c.tree[0]), c.overwrite ? "new" : "old");
        QStringList sent = commands();
        // Keeps only what follows the folder listing, where the cases differ.
        sent = sent.mid(sent.indexOf("LIST") + 1);
        sent.replaceInStrings(QRegularExpression("\\.vantorix-[0-9a-f]{16}\\.part"), "<temp>");
        sent.replaceInStrings(QRegularExpression("\\.vantorix-[0-9a-f]{16}\\.old"), "<old>");
        EXPECT_EQ(sent, c.commands) << c.overwrite << c.remoteName.toStdString();
        EXPECT_TRUE(maskedLogLines(local("upload.log"))
                        .contains(c.overwrite ? "Stored : A.JPG" : "Left alone, already there : A.JPG"));
    }
}

// The store goes to a temporary name, with overwrite on or off, and is deleted.
TEST_F(UpJobServer, CancelDuringAHugeFileAbortsItDeletesWhatItStoredAndLeavesTheOldRemoteFile) {
    QFile huge(local("huge.tif"));
    // Resizing without writing gives a 5 GiB file whose size passes 32 bits.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(kHugeSize));
    huge.close();
    for (const bool overwrite : {true, false}) {
        QDir(remote()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(remote()));
        if (overwrite) {
            ASSERT_TRUE(writeFile(remote() + "/huge.tif", "old"));
        }
        m_logStart = s_server->log(200).size();
        TestUpHost host(params(false, overwrite), localRows(local(), false));
        // Cancels as soon as the first bytes of the huge file are counted, so the store is cut off
        // mid-transfer.
        host.stopWhen = [](const UpStatus& status) { return status.CurrentFileBytes > 0; };
        const UpJobResult result = runUpJob(host, 10000, local("upload.log"));

        EXPECT_EQ(result.ending, UpJobResult::Ending::FtpFailed);
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(result.cause, "cancelled");
        EXPECT_EQ(result.filesNotUploaded, 1);
        EXPECT_EQ(result.filesNotTransferred(), 1);
        ASSERT_FALSE(host.statuses.isEmpty());
        EXPECT_EQ(host.statuses[0].CurrentFileSize, kHugeSize);
        // The server log shows the abort reached it; waiting covers the lag between the client's
        // ABOR and its log line.
        EXPECT_TRUE(s_server->waitForLog("<- ABOR")) << s_server->log().toStdString();
        EXPECT_EQ(treeBelow(remote()), overwrite ? QStringList{"huge.tif"} : QStringList());
        if (overwrite) {
            EXPECT_EQ(readFile(remote() + "/huge.tif"), "old");
        }
        QStringList sent = commands().filter(QRegularExpression("^(STOR|DELE|RNFR|RNTO)"));
        sent.replaceInStrings(QRegularExpression("\\.vantorix-[0-9a-f]{16}\\.part"), "<temp>");
        // With overwrite the old file is only renamed onto itself; it is never deleted, only the
        // temporary file is.
        EXPECT_EQ(sent, overwrite ? QStringList({"RNFR huge.tif", "RNTO huge.tif", "STOR <temp>", "DELE <temp>"})
                                  : QStringList({"STOR <temp>", "DELE <temp>"}));
        const QStringList log = maskedLogLines(local("upload.log"));
        EXPECT_EQ(log.mid(log.size() - 3),
                  QStringList({"Not stored : huge.tif : cancelled",
                               "Upload ended early while storing huge.tif: cancelled",
                               "Upload stopped at <time>"}));
    }
}

// Temporary files of our own naming that an earlier run left are deleted on entering their folder,
// before anything is stored there; other names are not ours to touch.
TEST_F(UpJobServer, LeftoverTemporaryFilesAreRemovedOnEntry) {
    // The name matches the temporary pattern of ".vantorix-", 16 hex digits and ".part", while
    // holiday.part does not.
    const QString old = ".vantorix-0123456789abcdef.part";
    ASSERT_TRUE(QDir(remote()).mkpath("album") && QDir(local()).mkpath("album"));
    for (const QString& path : {old, QString("holiday.part"), "album/" + old, QString("album/holiday.part")})
        ASSERT_TRUE(writeFile(remote() + "/" + path, "partial"));
    ASSERT_TRUE(writeFile(local("a.jpg"), "a"));
    ASSERT_TRUE(writeFile(local("album/b.png"), "b"));
    TestUpHost host(params(), localRows(local(), true));
    const UpJobResult result = runUpJob(host, 10000, local("upload.log"));

    EXPECT_EQ(result.ending, UpJobResult::Ending::Completed) << result.error.Text.toStdString();
    EXPECT_EQ(treeBelow(remote()),
              QStringList({"a.jpg", "album", "album/b.png", "album/holiday.part", "holiday.part"}));
    const QStringList sent = commands().filter(QRegularExpression("^(DELE|STOR|CWD album)"));
    // Expected: the top-level leftover deleted, a.jpg stored, then in album its leftover deleted
    // before b.png is stored.
    ASSERT_EQ(sent.size(), 5) << sent.join('\n').toStdString();
    EXPECT_EQ(sent[0], "DELE " + old);
    EXPECT_EQ(sent[2], "CWD album");
    EXPECT_EQ(sent[3], "DELE " + old);
    const QStringList log = maskedLogLines(local("upload.log"));
    EXPECT_TRUE(log.contains("Leftover removed : album/" + old)) << log.join('\n').toStdString();
}

TEST_F(UpJobServer, ALogThatCannotBeCreatedStopsTheJobBeforeItConnects) {
    ASSERT_TRUE(writeFile(local("a.jpg"), "a"));
    TestUpHost host(params(), localRows(local(), false));
    // The log's folder does not exist, so the log file cannot be created.
    const UpJobResult result = runUpJob(host, 10000, local("no such folder/upload.log"));

    EXPECT_EQ(result.ending, UpJobResult::Ending::LogFailed);
    // No command past the filtered login lines reached the server, and nothing was stored.
    EXPECT_EQ(commands(), QStringList());
    EXPECT_TRUE(treeBelow(remote()).isEmpty());
}

TEST(UpJobVsftpd, MirrorsAFolderAndReplacesAFileByRenaming) {
    // The test fails rather than skips when vsftpd is not installed.
    ASSERT_TRUE(QFile::exists("/usr/sbin/vsftpd")) << "scripts/setup installs vsftpd";
    QTemporaryDir root;
    QTemporaryDir config;
    QTemporaryDir local;
    FtpServerProcess server;
    ASSERT_TRUE(server.startVsftpd(root.path(), config.path())) << server.log().toStdString();
    // pub/a.jpg exists as an old file, so overwrite must replace it by renaming.
    ASSERT_TRUE(writeFile(root.filePath("pub/a.jpg"), "old"));
    ASSERT_TRUE(QDir(local.path()).mkpath("album"));
    ASSERT_TRUE(writeFile(local.filePath("a.jpg"), "new"));
    ASSERT_TRUE(writeFile(local.filePath("album/b.png"), "album picture"));

    UpParams p;
    p.Connection.Host = server.address();
    p.Connection.Port = server.port();
    // vsftpd here takes an anonymous login, so no password is set.
    p.Connection.User = "anonymous";
    p.Connection.RemotePath = "pub";
    p.Connection.OverwriteOld = true;
    p.IncludeSubfolders = true;
    p.Extensions = testExtensions();
    TestUpHost host(p, localRows(local.path(), true));
    const UpJobResult result = runUpJob(host);

    EXPECT_EQ(result.ending, UpJobResult::Ending::Completed) << result.error.Text.toStdString();
    EXPECT_EQ(result.filesStored, 2);
    EXPECT_EQ(treeBelow(root.filePath("pub")), QStringList({"a.jpg", "album", "album/b.png"}));
    EXPECT_EQ(readFile(root.filePath("pub/a.jpg")), "new");
    EXPECT_EQ(readFile(root.filePath("pub/album/b.png")), "album picture");
}

}  // namespace
