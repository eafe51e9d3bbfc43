// The session against real FTP servers started on loopback for the test.
#include "ftp/ftpsession.h"
#include "ftpserverprocess.h"
#include "qtprinters.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The password holds a space, so the login has to carry it through intact.
const QString kUser = QStringLiteral("tester");
const QString kPassword = QStringLiteral("s3cret pass");

// Fills size/4 32-bit words from a generator seeded with seed, so one seed always gives the same
// bytes. For the sizes used here (300000 and 24 MiB, both multiples of 4), every byte is written.
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Short per-step limits, in milliseconds, so a stalled server fails the test within seconds
// instead of hanging it.
TFTPTimeLimits testLimits() {
    TFTPTimeLimits limits;
    limits.ConnectMs = 5000;
    limits.ReplyMs = 10000;
    limits.DataConnectMs = 5000;
    limits.DataIdleMs = 10000;
    return limits;
}

// One pyftpdlib server and its served folder are shared by all tests in the suite, while each test
// gets a fresh session and its own local folder. Files a test leaves on the server stay visible to
// the tests after it.
class PyftpdlibSession : public ::testing::Test {
protected:
    // The served folder has to exist before the server starts on it. If the server cannot start,
    // the ASSERT reports the server's log.
    static void SetUpTestSuite() {
        s_root = std::make_unique<QTemporaryDir>();
        s_server = std::make_unique<FtpServerProcess>();
        ASSERT_TRUE(s_server->startPyftpdlib(s_root->path(), kUser, kPassword))
            << s_server->log().toStdString();
    }
    // Stops the server before deleting the folder it serves, the reverse of the order in
    // SetUpTestSuite.
    static void TearDownTestSuite() {
        s_server.reset();
        s_root.reset();
    }

    // Only points the session at the shared server; no connection is made here, so each test
    // decides when to call Connect.
    void SetUp() override {
        ASSERT_TRUE(s_server);
        session.setHost(s_server->address());
        session.setPort(s_server->port());
        session.setUser(kUser);
        session.setPassword(kPassword);
        session.setTimeLimits(testLimits());
        ASSERT_TRUE(local.isValid());
    }

    // Maps a server-side path to the file under the served folder, so tests can check uploads and
    // removals directly on disk.
    QString serverPath(const QString& relative) const { return s_root->filePath(relative); }

    static std::unique_ptr<QTemporaryDir> s_root;
    static std::unique_ptr<FtpServerProcess> s_server;
    TFTPSession session;
    QTemporaryDir local;
};

std::unique_ptr<QTemporaryDir> PyftpdlibSession::s_root;
std::unique_ptr<FtpServerProcess> PyftpdlibSession::s_server;

TEST_F(PyftpdlibSession, LogsInWithTheRightPasswordOnly) {
    ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
    EXPECT_TRUE(session.IsConnected());
    EXPECT_EQ(session.greeting().Code, 220);
    EXPECT_EQ(session.loginReply().Code, 230);
    EXPECT_EQ(session.systemDescription(), QStringLiteral("UNIX Type: L8"));
    // A second Connect on a live session fails with its own message and leaves the first
    // connection standing.
    EXPECT_FALSE(session.Connect());
    EXPECT_EQ(session.errorText(), QStringLiteral("Already connected."));
    EXPECT_TRUE(session.IsConnected());
    session.Disconnect();
    EXPECT_FALSE(session.IsConnected());
    // A Disconnect on a session that is already closed is expected to do no harm.
    session.Disconnect();

    // The same session object reconnects with a bad password. The 530 reply to the login becomes a
    // Reply error, and the session ends up disconnected.
    session.setPassword(QStringLiteral("wrong"));
    EXPECT_FALSE(session.Connect());
    EXPECT_EQ(session.error().ErrorKind, TFTPError::Kind::Reply);
    EXPECT_EQ(session.lastReply().Code, 530);
    EXPECT_FALSE(session.errorText().isEmpty());
    EXPECT_FALSE(session.IsConnected());
}

TEST_F(PyftpdlibSession, RoundTripThroughEveryOperation) {
    const QByteArray photo = randomBytes(300000, 1);
    const QString upload = local.filePath(QStringLiteral("up.jpg"));
    ASSERT_TRUE(writeFile(upload, photo));

    ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
    ASSERT_TRUE(session.CreateFolder(QStringLiteral("round trip"))) << session.errorText().toStdString();
    ASSERT_TRUE(session.EnterFolder(QStringLiteral("round trip")));
    EXPECT_EQ(session.CurrentFolder(), QStringLiteral("/round trip"));
    // A name with a space and a non-ASCII letter checks that the remote name reaches the server
    // unchanged, which is read back from disk a few lines below.
    ASSERT_TRUE(session.StoreFile(upload, QStringLiteral("été photo.jpg")))
        << session.errorText().toStdString();
    // An empty remote name still stores a file. Together with the named copy and sub, it makes the
    // three listing lines and the two files counted below.
    ASSERT_TRUE(session.StoreFile(upload, QString())) << session.errorText().toStdString();
    ASSERT_TRUE(session.CreateFolder(QStringLiteral("sub")));
    EXPECT_EQ(readFile(serverPath(QStringLiteral("round trip/été photo.jpg"))), photo);

    QList<qint64> progress;
    // The callback appends each progress report, showing whether reports arrive during a listing
    // and, later, during a fetch.
    session.setOnTransferProgress([&](qint64 bytes) { progress << bytes; });
    const std::optional<QStringList> lines = session.ListFolder();
    ASSERT_TRUE(lines.has_value()) << session.errorText().toStdString();
    EXPECT_EQ(lines->size(), 3);
    EXPECT_FALSE(progress.isEmpty());
    int files = 0;
    for (const TFTPListEntry& entry : session.ListingEntries()) {
        if (entry.Kind == TFTPEntryKind::File) {
            ++files;
            EXPECT_EQ(entry.Size, photo.size()) << entry.RawLine.toStdString();
            EXPECT_FALSE(entry.Modified.isNull());
        } else {
            EXPECT_EQ(entry.Kind, TFTPEntryKind::Directory);
            EXPECT_EQ(entry.Name, QStringLiteral("sub"));
        }
    }
    EXPECT_EQ(files, 2);

    progress.clear();
    const QString fetched = local.filePath(QStringLiteral("down.jpg"));
    ASSERT_TRUE(session.FetchFile(QStringLiteral("été photo.jpg"), fetched, false))
        << session.errorText().toStdString();
    EXPECT_EQ(readFile(fetched), photo);
    // Progress reports are running totals: they never fall, start above zero and end at exactly
    // the file's 300000 bytes.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), photo.size());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.first(), 0);

    // An existing file without leave to overwrite: refused before anything is sent.
    ASSERT_TRUE(writeFile(fetched, "keep me"));
    EXPECT_FALSE(session.FetchFile(QStringLiteral("été photo.jpg"), fetched, false));
    EXPECT_EQ(session.errorText(), QStringLiteral("Destination file already exists."));
    EXPECT_EQ(readFile(fetched), QByteArray("keep me"));
    // With overwrite allowed, the same fetch replaces the kept file.
    ASSERT_TRUE(session.FetchFile(QStringLiteral("été photo.jpg"), fetched, true));
    EXPECT_EQ(readFile(fetched), photo);

    ASSERT_TRUE(session.RemoveFile(QStringLiteral("été photo.jpg")));
    EXPECT_FALSE(QFile::exists(serverPath(QStringLiteral("round trip/été photo.jpg"))));
    ASSERT_TRUE(session.LeaveFolder());
    EXPECT_EQ(session.CurrentFolder(), QStringLiteral("/"));
    // pyftpdlib accepts an empty folder name, while vsftpd refuses it with 550 in its own test.
    EXPECT_TRUE(session.EnterFolder(QString()));
}

TEST_F(PyftpdlibSession, RefusedCommandsFailWithTheReplyAndKeepTheSession) {
    ASSERT_TRUE(session.Connect());
    EXPECT_FALSE(session.EnterFolder(QStringLiteral("no such folder")));
    EXPECT_EQ(session.error().ErrorKind, TFTPError::Kind::Reply);
    EXPECT_EQ(session.lastReply().Code, 550);
    // For a refused command, errorText is the server's reply text unchanged.
    EXPECT_EQ(session.errorText(), session.lastReply().text());

    const QString target = local.filePath(QStringLiteral("missing.jpg"));
    EXPECT_FALSE(session.FetchFile(QStringLiteral("missing.jpg"), target, false));
    EXPECT_EQ(session.lastReply().Code, 550);
    // The refused fetch leaves no local file behind, not even an empty one.
    EXPECT_TRUE(QDir(local.path()).isEmpty());
    EXPECT_FALSE(session.RemoveFile(QStringLiteral("missing.jpg")));
    // A missing local source fails as a Local error rather than a Reply one, and the connection
    // and current folder survive all four failures.
    EXPECT_FALSE(session.StoreFile(local.filePath(QStringLiteral("no local file")), QStringLiteral("x")));
    EXPECT_EQ(session.error().ErrorKind, TFTPError::Kind::Local);
    EXPECT_TRUE(session.IsConnected());
    EXPECT_EQ(session.CurrentFolder(), QStringLiteral("/"));
}

TEST_F(PyftpdlibSession, AbortInTheMiddleOfAFetchLeavesTheOldCopyAlone) {
    // 24 MiB is large enough that the 1 MiB threshold in the callback is reached long before the
    // transfer could end.
    const QByteArray large = randomBytes(24 * 1024 * 1024, 2);
    ASSERT_TRUE(writeFile(serverPath(QStringLiteral("large.tif")), large));
    const QString target = local.filePath(QStringLiteral("large.tif"));
    ASSERT_TRUE(writeFile(target, "old copy"));

    ASSERT_TRUE(session.Connect());
    qint64 last = 0;
    // The abort and the disconnect run from inside the progress callback, that is, while FetchFile
    // is still running.
    session.setOnTransferProgress([&](qint64 bytes) {
        last = bytes;
        if (bytes >= 1024 * 1024) {
            session.AbortTransfer();
            session.Disconnect();
        }
    });
    EXPECT_FALSE(session.FetchFile(QStringLiteral("large.tif"), target, true));
    EXPECT_EQ(session.error().ErrorKind, TFTPError::Kind::Aborted);
    EXPECT_LT(last, large.size());
    EXPECT_FALSE(session.IsConnected());
    // Even with overwrite allowed, an aborted fetch leaves the old copy untouched. The Hidden
    // filter shows that no partial or hidden side file is left in the folder.
    EXPECT_EQ(readFile(target), QByteArray("old copy"));
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("large.tif")});

    // Abort without Disconnect: the session reads the replies it is owed and stays in step with the
    // server, so the next command gets its own answer.
    const QString fresh = local.filePath(QStringLiteral("fresh.tif"));
    // Replaces the earlier callback, which captured last and also disconnected; this one only
    // aborts.
    session.setOnTransferProgress([&](qint64 bytes) {
        if (bytes >= 1024 * 1024)
            session.AbortTransfer();
    });
    // The first half ended disconnected, so a new Connect is needed.
    ASSERT_TRUE(session.Connect());
    EXPECT_FALSE(session.FetchFile(QStringLiteral("large.tif"), fresh, false));
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_TRUE(session.IsConnected());
    // An empty callback stops the aborting, so the same fetch can complete and be compared byte
    // for byte.
    session.setOnTransferProgress({});
    ASSERT_TRUE(session.FetchFile(QStringLiteral("large.tif"), fresh, false))
        << session.errorText().toStdString();
    EXPECT_EQ(readFile(fresh), large);
    // Removes the large file from the shared served folder so that it does not stay there for
    // later tests.
    QFile::remove(serverPath(QStringLiteral("large.tif")));
}

TEST_F(PyftpdlibSession, ListingPastTheLimitIsRefused) {
    ASSERT_TRUE(QDir(s_root->path()).mkpath(QStringLiteral("many")));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(writeFile(serverPath(QStringLiteral("many/file%1.jpg").arg(i)), "x"));
    ASSERT_TRUE(session.Connect());
    ASSERT_TRUE(session.EnterFolder(QStringLiteral("many")));
    ASSERT_TRUE(session.ListFolder().has_value());
    EXPECT_EQ(session.ListingEntries().size(), 50);
    // A limit of 1000 refuses a listing of only 50 entries, so the limit is not a count of
    // entries.
    session.setListingLimit(1000);
    EXPECT_FALSE(session.ListFolder().has_value());
    EXPECT_EQ(session.error().ErrorKind, TFTPError::Kind::TooLarge);
    // A refused listing also clears the entries kept from the previous successful listing.
    EXPECT_TRUE(session.ListingEntries().isEmpty());
}

// Uses its own server, since stopping the shared suite server would break the other tests.
TEST(FtpSessionServerGone, ServerClosingTheConnectionIsNoticedOnTheNextRead) {
    QTemporaryDir root;
    FtpServerProcess server;
    ASSERT_TRUE(server.startPyftpdlib(root.path(), kUser, kPassword)) << server.log().toStdString();
    TFTPSession session;
    session.setHost(server.address());
    session.setPort(server.port());
    session.setUser(kUser);
    session.setPassword(kPassword);
    session.setTimeLimits(testLimits());
    ASSERT_TRUE(session.Connect());
    server.stop();
    // Nothing has been read since the server stopped, so the session still reports itself
    // connected until the next command.
    EXPECT_TRUE(session.IsConnected());
    EXPECT_FALSE(session.EnterFolder(QStringLiteral("x")));
    EXPECT_EQ(session.errorText(), QStringLiteral("Connection Closed Gracefully."));
    EXPECT_FALSE(session.IsConnected());
    // Once the closed connection is noticed, the current folder becomes unknown instead of keeping
    // the last path.
    EXPECT_FALSE(session.CurrentFolder().has_value());
}

TEST(FtpSessionIpv6, UsesEprtOverAnIpv6ControlConnection) {
    // A freePort result of 0 is taken to mean there is no usable ::1 address, and the test is
    // skipped rather than failed.
    if (FtpServerProcess::freePort(QStringLiteral("::1")) == 0)
        GTEST_SKIP() << "no IPv6 loopback on this machine";
    QTemporaryDir root;
    ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("six.jpg")), "ipv6 bytes"));
    FtpServerProcess server;
    ASSERT_TRUE(server.startPyftpdlib(root.path(), kUser, kPassword, QStringLiteral("::1")))
        << server.log().toStdString();
    TFTPSession session;
    // The host is given as the literal ::1, so the control connection runs over IPv6.
    session.setHost(QStringLiteral("::1"));
    session.setPort(server.port());
    session.setUser(kUser);
    session.setPassword(kPassword);
    session.setTimeLimits(testLimits());
    ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
    ASSERT_TRUE(session.ListFolder().has_value()) << session.errorText().toStdString();
    ASSERT_EQ(session.ListingEntries().size(), 1);
    QTemporaryDir local;
    const QString target = local.filePath(QStringLiteral("six.jpg"));
    ASSERT_TRUE(session.FetchFile(QStringLiteral("six.jpg"), target, false))
        << session.errorText().toStdString();
    EXPECT_EQ(readFile(target), QByteArray("ipv6 bytes"));
}

}  // namespace
