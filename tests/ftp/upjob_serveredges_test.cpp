// The upload job at the edges of real servers: names refused one by one, an upload folder that is not
// there yet, temporaries that vsftpd's LIST does not show, and an old file moved aside by a run that
// never finished.
#include "downjobfixture.h"
#include "ftpserverprocess.h"
#include "qtprinters.h"
#include "testfiles.h"
#include "upjobfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString kUser = "uploader";
const QString kPassword = "pw";

UpParams uploadTo(const FtpServerProcess& server, const QString& user, const QString& folder,
                  bool overwrite) {
    UpParams p;
    p.Connection.Host = server.address();
    p.Connection.Port = server.port();
    p.Connection.User = user;
    p.Connection.Password = kPassword;
    p.Connection.RemotePath = folder;
    p.Connection.OverwriteOld = overwrite;
    p.IncludeSubfolders = true;
    p.Extensions = testExtensions();
    return p;
}

QStringList temporariesIn(const QString& folder) {
    return QDir(folder).entryList({"*vantorix-*"}, QDir::Files | QDir::Hidden);
}

// A name the server refuses is left out, whether it would be new or replace a file: the old file stays
// as it was, nothing of ours stays behind, and every other file and folder goes up. A missing upload
// folder is made with its parents, as the sub-folders are.
TEST(UpJobRefusedNames, ARefusedNameLeavesTheOldFileAndTheRestGoUp) {
    QTemporaryDir root;
    FtpServerProcess server;
    FtpServerProcess::PyftpdlibExtras extras;
    extras.refuseNames = true;
    ASSERT_TRUE(server.startPyftpdlib(root.path(), kUser, kPassword, extras));
    QTemporaryDir local;
    for (const QString name :
         {"a_ok1.jpg", "b_ok2.jpg", "c Straße.jpg", "d_ok3.jpg", "e_ok4.jpg", "f/g.jpg"}) {
        ASSERT_TRUE(QDir(local.path()).mkpath("f"));
        ASSERT_TRUE(writeFile(local.filePath(name), "new " + name.toUtf8()));
    }
    const QStringList everyOther = {"a_ok1.jpg", "b_ok2.jpg", "d_ok3.jpg", "e_ok4.jpg", "f", "f/g.jpg"};
    QStringList withOld = everyOther + QStringList{"c Straße.jpg"};
    withOld.sort();
    for (const bool oldThere : {true, false}) {
        const QString folder = oldThere ? "replacing" : "new/2026";
        if (oldThere) {
            ASSERT_TRUE(QDir(root.path()).mkpath(folder));
            ASSERT_TRUE(writeFile(root.filePath(folder + "/c Straße.jpg"), "old"));
        }
        TestUpHost host(uploadTo(server, kUser, folder, true), localRows(local.path(), true));
        const UpJobResult result = runUpJob(host, 10000, local.filePath("upload.log"));

        EXPECT_EQ(result.ending, UpJobResult::Ending::Completed) << result.error.Text.toStdString();
        EXPECT_EQ(result.filesStored, 5);
        ASSERT_EQ(result.refused.size(), 1);
        EXPECT_EQ(result.refused[0].path, "c Straße.jpg");
        EXPECT_EQ(result.refused[0].reason, "File name not allowed.");
        EXPECT_EQ(treeBelow(root.filePath(folder)), oldThere ? withOld : everyOther);
        if (oldThere) {
            EXPECT_EQ(readFile(root.filePath(folder + "/c Straße.jpg")), "old");
        }
        const QStringList log = maskedLogLines(local.filePath("upload.log"));
        EXPECT_TRUE(log.contains("Not stored : c Straße.jpg : File name not allowed."));
        EXPECT_EQ(log.filter("Folder created : new").size(), oldThere ? 0 : 2)
            << log.join('\n').toStdString();
    }
}

class UpJobLeftovers : public ::testing::Test {
protected:
    QString ledger() const { return m_state.filePath("upload-leftovers.json"); }

    QTemporaryDir m_state;
    QTemporaryDir m_local;
};

// vsftpd does not list names that start with a dot: what a run left is deleted by name, by the run
// itself once the server answered the abort of a cancel or on one more connection after its own
// broke, else by the next run into that folder.
TEST_F(UpJobLeftovers, ATemporaryFileHiddenFromLISTGoesAtTheLatestWithTheNextRun) {
    ASSERT_TRUE(QFile::exists("/usr/sbin/vsftpd")) << "scripts/setup installs vsftpd";
    enum class Break { ServerKilled, SessionKilled, Cancelled };
    const struct {
        Break how;
        qsizetype leftAfterTheRun;
    } cases[] = {{Break::ServerKilled, 1}, {Break::SessionKilled, 0}, {Break::Cancelled, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.how));
        QFile big(m_local.filePath("big.tif"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 30));
        big.close();
        QTemporaryDir root;
        QTemporaryDir config;
        FtpServerProcess server;
        ASSERT_TRUE(server.startVsftpd(root.path(), config.path())) << server.log().toStdString();
        TestUpHost cut(uploadTo(server, "anonymous", "pub", false), localRows(m_local.path(), false));
        bool broken = false;
        cut.stopWhen = [&](const UpStatus& status) {
            if (broken || status.CurrentFileBytes <= 900000)
                return false;
            broken = true;
            if (c.how == Break::ServerKilled)
                server.killWithSessions();
            else if (c.how == Break::SessionKilled)
                server.killSessions();
            return c.how == Break::Cancelled;
        };
        const UpJobResult first = runUpJob(cut, 10000, {}, ledger());
        EXPECT_EQ(first.filesStored, 0);
        EXPECT_EQ(temporariesIn(root.filePath("pub")).size(), c.leftAfterTheRun);

        ASSERT_TRUE(c.how != Break::ServerKilled || server.restart());
        ASSERT_TRUE(QFile::remove(m_local.filePath("big.tif")));
        ASSERT_TRUE(writeFile(m_local.filePath("small.jpg"), "small"));
        TestUpHost next(uploadTo(server, "anonymous", "pub", false), localRows(m_local.path(), false));
        const UpJobResult second = runUpJob(next, 10000, m_local.filePath("upload.log"), ledger());
        EXPECT_EQ(second.filesStored, 1) << second.error.Text.toStdString();
        EXPECT_EQ(treeBelow(root.filePath("pub")), QStringList{"small.jpg"});
        ASSERT_TRUE(QFile::remove(m_local.filePath("small.jpg")));
        EXPECT_EQ(
            maskedLogLines(m_local.filePath("upload.log")).filter("Leftover removed : .vantorix-").size(),
            c.leftAfterTheRun);
    }
}

// A run that moved an old file aside and never finished the swap: the next run puts the old file back
// where no replacement took its name, and deletes it where one did; while the run that moved it is
// still going, it is that run's to finish.
TEST_F(UpJobLeftovers, AnOldFileMovedAsideIsPutBackOrDeletedByTheNextRun) {
    QTemporaryDir root;
    FtpServerProcess server;
    ASSERT_TRUE(server.startPyftpdlib(root.path(), kUser, kPassword));
    const QString aside = ".vantorix-00000000000000aa.old";
    struct Case {
        QString folder;
        bool replaced;
        qint64 owner;
        QStringList tree;     // after the next run
        QByteArray expected;  // what a.jpg holds then
    };
    const QList<Case> cases = {{"interrupted", false, 0, {"a.jpg"}, "old"},
                               {"replaced", true, 0, {"a.jpg"}, "new"},
                               {"running", false, qint64(getppid()), {aside}, "<missing>"}};
    for (const Case& c : cases) {
        const QString& folder = c.folder;
        ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        ASSERT_TRUE(writeFile(root.filePath(folder + "/" + aside), "old"));
        if (c.replaced) {
            ASSERT_TRUE(writeFile(root.filePath(folder + "/a.jpg"), "new"));
        }
        const QJsonObject record{{"server", QString("%1@127.0.0.1:%2").arg(kUser).arg(server.port())},
                                 {"folder", folder},
                                 {"name", aside},
                                 {"original", "a.jpg"},
                                 {"replaced", c.replaced},
                                 {"owner", c.owner}};
        QFile file(ledger());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonArray{record}).toJson());
        file.close();

        TestUpHost host(uploadTo(server, kUser, folder, false), {});
        const UpJobResult result = runUpJob(host, 10000, {}, ledger());
        EXPECT_EQ(result.ending, UpJobResult::Ending::Completed) << result.error.Text.toStdString();
        EXPECT_EQ(treeBelow(root.filePath(folder)), c.tree) << folder.toStdString();
        EXPECT_EQ(readFile(root.filePath(folder + "/a.jpg")), c.expected);
        EXPECT_EQ(readFile(ledger()).contains(aside.toUtf8()), c.owner != 0);
    }
}

}  // namespace
