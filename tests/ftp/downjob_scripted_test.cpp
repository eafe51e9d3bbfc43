// The download job against a scripted server that breaks a transfer or sends hostile names.
#include "downjobfixture.h"
#include "qtprinters.h"
#include "scriptedftpserver.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using S = ScriptedFtpServer;

QList<S::Step> loginAndEnterPhotos() {
    return {S::send("220 ready\r\n"),
            S::expect("USER "),
            S::send("331 pw\r\n"),
            S::expect("PASS "),
            S::send("230 in\r\n"),
            S::expect("TYPE I"),
            S::send("200 ok\r\n"),
            S::expect("SYST"),
            S::send("215 UNIX Type: L8\r\n"),
            S::expect("CWD photos"),
            S::send("250 ok\r\n"),
            S::expect("PWD"),
            S::send("257 \"/photos\"\r\n")};
}

// Steps for entering folder and listing it: PORT shows the job uses active mode here. The listing
// text goes over the data connection, between the 150 and the 226.
QList<S::Step> listingOf(const QByteArray& folder, const QByteArray& lines) {
    return {S::expect("CWD " + folder), S::send("250 ok\r\n"),   S::expect("PORT "), S::send("200 ok\r\n"),
            S::expect("LIST"),          S::send("150 here\r\n"), S::sendData(lines), S::send("226 done\r\n")};
}

class DownJobScripted : public ::testing::Test {
protected:
    // Overwriting and subfolders are both on, so nothing in the parameters holds a fetch back;
    // only the server's behaviour ends it.
    DownParams params(const ScriptedFtpServer& server) const {
        DownParams p;
        p.Connection.Host = "127.0.0.1";
        p.Connection.Port = server.port();
        p.Connection.User = "u";
        p.Connection.Password = "p";
        p.RemoteFolder = "photos";
        p.DownloadFolder = down();
        p.Extensions = testExtensions();
        p.OverwriteOld = true;
        p.IncludeSubfolders = true;
        return p;
    }
    // The log lands inside the test folder, which is why download.log appears in every tree().
    DownRun run(const ScriptedFtpServer& server, const QList<ItemData>& rows) {
        TestDownHost host(params(server));
        return runDownJob(host, rows, m_dir.filePath("download.log"), {}, 2000);
    }
    QString down() const { return m_dir.filePath("down"); }
    // Every file and folder below the test's folder, by relative path.
    QStringList tree() const {
        QStringList paths;
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << QDir(m_dir.path()).relativeFilePath(it.next());
        paths.sort();
        return paths;
    }

    QTemporaryDir m_dir;
};

TEST_F(DownJobScripted, DataConnectionDroppedInTheMiddleOfAFileKeepsTheOldCopy) {
    // The server sends half the file, then a 426 and a 226. The job must take the 426 as the
    // failure, send NOOP, and leave.
    ScriptedFtpServer server(loginAndEnterPhotos() +
                             QList<S::Step>{S::expect("PORT "), S::send("200 ok\r\n"),
                                            S::expect("RETR a.jpg"), S::send("150 sending\r\n"),
                                            S::sendData("first half"),
                                            S::send("426 Connection closed; transfer aborted.\r\n"),
                                            S::send("226 Closing data connection.\r\n"), S::expect("NOOP"),
                                            S::send("200 ok\r\n"), S::waitForClose()});
    ASSERT_TRUE(QDir().mkpath(down()));
    ASSERT_TRUE(writeFile(down() + "/a.jpg", "old copy"));
    const DownRun result = run(server, {remoteRow("a.jpg", true)});
    server.finish();

    EXPECT_EQ(server.problem(), QString());
    // A broken transfer ends the run as an FTP failure carrying the 426 text, and the file counts
    // as not downloaded.
    EXPECT_EQ(result.result.ending, DownJobResult::Ending::FtpFailed);
    EXPECT_EQ(result.result.error.Text, "Connection closed; transfer aborted.");
    EXPECT_EQ(result.result.filesNotDownloaded, 1);
    EXPECT_EQ(
        result.log.mid(result.log.size() - 2),
        QStringList({"Extension alloved ? : 0",
                     "Download ended early while fetching a.jpg: Connection closed; transfer aborted."}));
    // The old copy is unchanged, and the tree shows no partial or temporary file left beside it.
    EXPECT_EQ(readFile(down() + "/a.jpg"), "old copy");
    EXPECT_EQ(tree(), QStringList({"down", "down/a.jpg", "download.log"}));
}

TEST_F(DownJobScripted, ServerNamesNeverBecomePathsOutsideTheirFolder) {
    // Every listing starts with . and .. entries; the job must never take them as folders to
    // enter.
    const QByteArray dots =
        "drwxr-xr-x 2 u g 4096 Dec  7  2025 .\r\ndrwxr-xr-x 2 u g 4096 Dec  7  2025 ..\r\n";
    struct Case {
        const char* what;
        ItemData row;
        QList<S::Step> steps;
        QString lastLine;
        QStringList tree;
    };
    // Each case pairs a hostile server name with the last log line before the early end and the
    // files that exist afterwards. Every case must end with a local error and nothing written
    // outside down.
    const QList<Case> cases = {
        {"a file climbing out of a copied folder",
         remoteRow("album", true, false),
         listingOf("album", dots + "-rw-r--r-- 1 u g 5 Dec  7  2025 ../escape.jpg\r\n"),
         "Extension alloved ? : 0",
         {"down", "down/album", "download.log"}},
        {"a folder name holding a slash",
         remoteRow("album", true, false),
         listingOf("album", dots + "drwxr-xr-x 2 u g 4096 Dec  7  2025 sub/dir\r\n"),
         "Retreive : " + down() + "/album",
         {"down", "down/album", "download.log"}},
        {"a row named ..",
         remoteRow("..", true, false),
         {},
         "Retreive : " + down() + "/..",
         {"down", "download.log"}},
    };
    for (const Case& c : cases) {
        // Clearing down between cases keeps each tree to what that one case made.
        QDir(down()).removeRecursively();
        ScriptedFtpServer server(loginAndEnterPhotos() + c.steps + QList<S::Step>{S::waitForClose()});
        const DownRun result = run(server, {c.row});
        server.finish();

        EXPECT_EQ(server.problem(), QString()) << c.what;
        // Nothing was asked of the server after the listing: no CWD into "." or "..", no RETR.
        EXPECT_EQ(server.received().last(), QByteArray(c.steps.isEmpty() ? "PWD" : "LIST")) << c.what;
        ASSERT_GE(result.log.size(), 2) << c.what;
        EXPECT_EQ(result.log[result.log.size() - 2], c.lastLine) << c.what;
        EXPECT_TRUE(result.log.last().startsWith("Download ended early while ")) << c.what;
        EXPECT_EQ(result.result.ending, DownJobResult::Ending::FtpFailed) << c.what;
        // The error is local, not the server's: the job itself turned the name down.
        EXPECT_EQ(result.result.error.ErrorKind, TFTPError::Kind::Local) << c.what;
        EXPECT_EQ(tree(), c.tree) << c.what;
    }
}

}  // namespace
