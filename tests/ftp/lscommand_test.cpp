/*
 * Runs the ls batch command against a pyftpdlib server serving a prepared folder, checking its
 * tab-separated output, exit codes and messages. runLs calls runLsCommand directly with output
 * captured into strings, while the last test goes through runBatch with a settings file in a
 * config folder. The exit codes expected are 0 for success, 1 for a refusal, a wrong login or a
 * lost connection, 2 for bad usage and 3 for an unreachable host.
 */
#include "batch/lscommand.h"
#include "batchrun.h"
#include "ftpserverprocess.h"
#include "qtprinters.h"
#include "scriptedftpserver.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString kUser = QStringLiteral("lister");
const QString kPassword = QStringLiteral("pw");

// Exit code, standard output and standard error of one run; code stays -1 only if runLsCommand
// never returns a value into it.
struct LsRun {
    int code = -1;
    QString out;
    QString err;
};

// The size the file system gives a folder: a block on most disks, a count of entries on a tmpfs.
QString folderSize(const QString& path) {
    // Uses lstat, so a link would report itself rather than its target. Returns an empty string
    // when lstat fails, which the test asserts against.
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? QString::number(info.st_size)
                                                                    : QString();
}

LsRun runLs(const QStringList& args) {
    LsRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    // The run starts from the default download settings.
    run.code = runLsCommand(args, {TFTPSettings::downloadDefaults(), {}}, out, err);
    // Flushing before the return makes any buffered text reach the strings.
    out.flush();
    err.flush();
    return run;
}

class LsCommand : public ::testing::Test {
protected:
    // photos holds album, a.jpg (5 bytes), a 1-byte file whose name carries an escape byte, and a
    // link latest pointing at a.jpg by a relative name. Both files get the same noon UTC
    // modification time.
    void SetUp() override {
        const QDir root(m_root.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("photos/album")));
        const QDateTime stamp(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
        for (const auto& [name, bytes] :
             {std::pair{"a.jpg", QByteArray("12345")}, std::pair{"evil\x1b[2J.jpg", QByteArray("x")}}) {
            const QString path = root.filePath(QStringLiteral("photos/") + QString::fromUtf8(name));
            ASSERT_TRUE(writeFile(path, bytes));
            QFile file(path);
            // The file is opened because setFileTime works on an open file.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        ASSERT_TRUE(QFile::link(QStringLiteral("a.jpg"), root.filePath(QStringLiteral("photos/latest"))));
        // The password file ends in a newline, and the login with it still succeeds in the first
        // test.
        ASSERT_TRUE(writeFile(m_passwordFile, kPassword.toUtf8() + "\n"));
        ASSERT_TRUE(m_server.startPyftpdlib(m_root.path(), kUser, kPassword)) << m_server.log().toStdString();
    }

    QStringList connection() const {
        return {QStringLiteral("--host"),          m_server.address(),
                QStringLiteral("--port"),          QString::number(m_server.port()),
                QStringLiteral("--user"),          kUser,
                QStringLiteral("--password-file"), m_passwordFile};
    }

    QTemporaryDir m_root;
    QTemporaryDir m_files;
    // Initialized from m_files, so m_files must stay declared before it.
    QString m_passwordFile = m_files.filePath(QStringLiteral("password"));
    FtpServerProcess m_server;
};

TEST_F(LsCommand, PrintsOneTabSeparatedLinePerEntry) {
    const LsRun run = runLs(connection() << QStringLiteral("photos"));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Four lines: album, the two files and the link. Sorting puts them in d, f, f, l order, with
    // "f\t1" before "f\t5".
    ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
    lines.sort();
    const QString albumSize = folderSize(m_root.filePath(QStringLiteral("photos/album")));
    ASSERT_FALSE(albumSize.isEmpty());
    // The album's time is taken from its own line, since it is whenever SetUp made the folder;
    // only its type, size and name are checked.
    EXPECT_EQ(lines.value(0), QStringLiteral("d\t") + albumSize + u'\t' +
                                  lines.value(0).section(QLatin1Char('\t'), 2, 2) +
                                  QStringLiteral("\talbum"));
    // The escape byte in the name is printed as the text \x1b. The time is midnight although the
    // stamp was noon, so only the date reaches the output.
    EXPECT_EQ(lines.value(1), QStringLiteral("f\t1\t2024-03-05T00:00:00\tevil\\x1b[2J.jpg"));
    EXPECT_EQ(lines.value(2), QStringLiteral("f\t5\t2024-03-05T00:00:00\ta.jpg"));
    EXPECT_TRUE(lines.value(3).startsWith(QStringLiteral("l\t"))) << lines.value(3).toStdString();
    EXPECT_TRUE(lines.value(3).endsWith(QStringLiteral("\tlatest -> a.jpg"))) << lines.value(3).toStdString();
    EXPECT_TRUE(run.err.isEmpty());
}

TEST_F(LsCommand, ReportsRefusalsUnreachableHostsAndBadUsage) {
    const LsRun missing = runLs(connection() << QStringLiteral("no such folder"));
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(missing.err.trimmed().isEmpty());
    EXPECT_TRUE(missing.out.isEmpty());

    // Rewriting the password file makes the same connection options fail the login with code 1.
    ASSERT_TRUE(writeFile(m_passwordFile, "wrong\n"));
    const LsRun refused = runLs(connection());
    EXPECT_EQ(refused.code, 1);
    EXPECT_FALSE(refused.err.trimmed().isEmpty());

    // Nothing listens on a port just found free, so the connection fails and is reported as an
    // unreachable host with code 3.
    const quint16 closedPort = FtpServerProcess::freePort(QStringLiteral("127.0.0.1"));
    const LsRun unreachable = runLs({QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                     QStringLiteral("--port"), QString::number(closedPort)});
    EXPECT_EQ(unreachable.code, 3);
    EXPECT_EQ(unreachable.err, QStringLiteral("Host not found. Operation aborted.\n"));

    // A server that was reached and closed the connection after the password is no unreachable host.
    using S = ScriptedFtpServer;
    ScriptedFtpServer closing({S::send("220 ready\r\n"), S::expect("USER "), S::send("331 pw\r\n"),
                               S::expect("PASS "), S::close()});
    const LsRun closed = runLs({QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                QStringLiteral("--port"), QString::number(closing.port())});
    closing.finish();
    // A connection closed after PASS gives code 1 and a lost-connection message instead of code 3.
    EXPECT_EQ(closed.code, 1);
    EXPECT_EQ(closed.err, QStringLiteral("The connection to the server was lost.\n"));

    // Each bad command line exits with 2 and prints the usage text. The cases include a port above
    // 65535 and a password file that does not exist.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("--port"), QStringLiteral("twenty")},
          QStringList{QStringLiteral("--port"), QStringLiteral("70000")},
          QStringList{QStringLiteral("one"), QStringLiteral("two")}, QStringList{QStringLiteral("--bogus")},
          QStringList{QStringLiteral("--password-file"), m_files.filePath(QStringLiteral("none"))}}) {
        const LsRun run = runLs(bad);
        EXPECT_EQ(run.code, 2) << bad.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage: vantorix-batch ls")));
    }
}

// Run as a user runs it: the login, the password and the folder saved by the window's download
// settings stand in for the options not given, which win where they are given.
TEST_F(LsCommand, TheSavedLoginAndFolderFillInWhatTheCommandLineLeavesOut) {
    const QString config = m_files.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/Zelvano")));
    // The saved settings give the host, port, login and the folder photos, so a bare ls lists
    // photos.
    const QByteArray settings = "[Settings]\nDownFTPHost=" + m_server.address().toUtf8() +
                                "\nDownFTPPort=" + QByteArray::number(m_server.port()) +
                                "\nDownFTPUser=lister\nDownFTPPass=pw\nDownFTPPath=photos\n";
    ASSERT_TRUE(writeFile(config + QStringLiteral("/Zelvano/Zelvano.conf"), settings));

    const BatchOutcome saved = runBatch({QStringLiteral("ls")}, config);
    EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_EQ(saved.out.count(u'\n'), 4) << saved.out.toStdString();
    EXPECT_TRUE(saved.out.contains(QStringLiteral("\ta.jpg\n"))) << saved.out.toStdString();

    const BatchOutcome album = runBatch({QStringLiteral("ls"), QStringLiteral("photos/album")}, config);
    EXPECT_EQ(album.exitCode, 0) << album.err.toStdString();
    // photos/album is empty, so a successful run prints nothing.
    EXPECT_EQ(album.out, QString());

    ASSERT_TRUE(writeFile(m_passwordFile, "wrong\n"));
    const BatchOutcome wrong =
        runBatch({QStringLiteral("ls"), QStringLiteral("--password-file"), m_passwordFile}, config);
    EXPECT_EQ(wrong.exitCode, 1) << "the password given wins over the saved one";
    // The run leaves the saved settings file unchanged byte for byte.
    EXPECT_EQ(readFile(config + QStringLiteral("/Zelvano/Zelvano.conf")), settings);
}

}  // namespace
