// The upload job against a scripted server that breaks a transfer or refuses a command, and with local
// names that cannot be sent.
#include "downjobfixture.h"
#include "qtprinters.h"
#include "scriptedftpserver.h"
#include "testfiles.h"
#include "upjobfixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using S = ScriptedFtpServer;

const QByteArray kOldA = "-rw-r--r-- 1 u g 3 Dec  7  2025 a.jpg\r\n";

// Logs in, enters "up" and lists it; a listed a.jpg is renamed onto itself, as the server answers
// RNFR (350, or a refusal).
QList<S::Step> loginEnterAndList(const QByteArray& listing, const QByteArray& rnfrReply = "350 go on") {
    QList<S::Step> steps = {
        S::send("220 ready\r\n"), S::expect("USER "),  S::send("331 pw\r\n"),   S::expect("PASS "),
        S::send("230 in\r\n"),    S::expect("TYPE I"), S::send("200 ok\r\n"),   S::expect("SYST"),
        S::send("215 UNIX\r\n"),  S::expect("CWD up"), S::send("250 ok\r\n"),   S::expect("PORT "),
        S::send("200 ok\r\n"),    S::expect("LIST"),   S::send("150 here\r\n"), S::sendData(listing),
        S::send("226 done\r\n")};
    if (listing == kOldA) {
        steps << S::expect("RNFR a.jpg") << S::send(rnfrReply + "\r\n");
        if (rnfrReply.startsWith("350"))
            steps << S::expect("RNTO a.jpg") << S::send("250 renamed\r\n");
    }
    return steps;
}

class UpJobScripted : public ::testing::Test {
protected:
    UpJobResult run(const ScriptedFtpServer& server, const QList<ItemData>& rows, bool overwrite = true) {
        UpParams p;
        p.Connection.Host = "127.0.0.1";
        p.Connection.Port = server.port();
        p.Connection.User = "u";
        p.Connection.Password = "p";
        p.Connection.RemotePath = "up";
        p.Connection.OverwriteOld = overwrite;
        p.IncludeSubfolders = true;
        p.Extensions = testExtensions();
        TestUpHost host(p, rows);
        return runUpJob(host, 2000);
    }
    QString local(const QString& name) const { return m_dir.filePath(name); }
    // Marked rows of a.jpg and b.jpg, three bytes each.
    QList<ItemData> twoNewFiles() const {
        QList<ItemData> rows;
        for (const QString& name : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}) {
            writeFile(local(name), "new");
            ItemData row;
            row.Marked = true;
            row.Name = name;
            row.FullPath = local(name);
            row.Ext = ".JPG";
            rows << row;
        }
        return rows;
    }

    QTemporaryDir m_dir;
};

// What a broken store left is deleted, the old file never, on the same connection: a 426, alone or
// with a 226 after it, is not waited on for more; a 451 after the server closed the data connection
// is the cause.
TEST_F(UpJobScripted, ATransferBrokenInTheMiddleLeavesTheOldFileAndRemovesWhatItStored) {
    const QByteArray aborted = "426 Connection closed; transfer aborted.\r\n";
    struct Case {
        bool overwrite;
        QByteArray listing;
        int size;  // the 451 case sends more than the sockets hold, so the closed connection is seen
        S::Step data;
        QList<QByteArray> ending;
        QString error;
    };
    const QString abortedText = "Connection closed; transfer aborted.";
    const Case cases[] = {
        {true, kOldA, 1000, S::holdData(), {aborted, "226 Closing data connection.\r\n"}, abortedText},
        {false, "", 1000, S::holdData(), {aborted, "226 Closing data connection.\r\n"}, abortedText},
        {true, kOldA, 1000, S::holdData(), {aborted}, abortedText},
        {true,
         kOldA,
         8 << 20,
         S::sendData(""),
         {"451 Local error: disk full.\r\n"},
         "Local error: disk full."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(local("a.jpg"), QByteArray(c.size, 'n')));
        QList<S::Step> script = loginEnterAndList(c.listing) +
                                QList<S::Step>{S::expect("PORT "), S::send("200 ok\r\n"),
                                               S::expect("STOR .vantorix-"), S::send("150 go\r\n"), c.data};
        for (const QByteArray& reply : c.ending)
            script << S::send(reply);
        script << S::expect("NOOP") << S::send("200 ok\r\n") << S::expect("DELE .vantorix-")
               << S::send("250 deleted\r\n") << S::waitForClose();
        ScriptedFtpServer server(script);
        const UpJobResult result = run(server, localRows(m_dir.path(), false), c.overwrite);
        server.finish();

        SCOPED_TRACE(c.ending.first().toStdString());
        EXPECT_EQ(server.problem(), QString());
        EXPECT_EQ(result.ending, UpJobResult::Ending::FtpFailed);
        EXPECT_EQ(result.error.Text, c.error);
        EXPECT_EQ(result.filesNotUploaded, 1);
        const QList<QByteArray> received = server.received();
        ASSERT_GE(received.size(), 3);
        // The file removed is the one stored (a NOOP between them); nothing else touched a.jpg.
        EXPECT_EQ(received.last().mid(5), received[received.size() - 3].mid(5));
        EXPECT_EQ(received.last().left(5), "DELE ");
    }
}

// A store the server takes whole, and its answer to the SIZE that checks it.
QList<S::Step> stored(const QByteArray& name, const QByteArray& sizeReply = "213 3\r\n") {
    return {S::expect("PORT "), S::send("200 ok\r\n"),     S::expect("STOR " + name), S::send("150 go\r\n"),
            S::holdData(),      S::send("226 stored\r\n"), S::expect("SIZE " + name), S::send(sizeReply)};
}

// A new name gets the file under a temporary name first. The server's own count decides whether it
// arrived whole: one byte short is a failed store whose file is deleted; no SIZE at all is trusted.
TEST_F(UpJobScripted, TheServersSizeDecidesWhetherAStoreArrivedWhole) {
    ASSERT_TRUE(writeFile(local("a.jpg"), "new"));
    const QList<S::Step> renamed = {S::expect("RNFR .vantorix-"), S::send("350 go on\r\n"),
                                    S::expect("RNTO a.jpg"), S::send("250 renamed\r\n")};
    const QList<S::Step> deleted = {S::expect("DELE .vantorix-"), S::send("250 deleted\r\n")};
    struct Case {
        QByteArray sizeReply;
        QList<S::Step> then;
        QString error;
    };
    const Case cases[] = {{"213 2\r\n", deleted, "The server holds 2 of the 3 bytes sent."},
                          {"502 SIZE not understood\r\n", renamed, ""}};
    for (const Case& c : cases) {
        ScriptedFtpServer server(loginEnterAndList("") + stored(".vantorix-", c.sizeReply) + c.then +
                                 QList<S::Step>{S::waitForClose()});
        const UpJobResult result = run(server, localRows(m_dir.path(), false), false);
        server.finish();

        EXPECT_EQ(server.problem(), QString()) << c.sizeReply.toStdString();
        EXPECT_EQ(result.filesStored, c.error.isEmpty() ? 1 : 0);
        EXPECT_EQ(result.error.Text, c.error);
    }
}

// The old file steps aside only for a server that will not rename onto it, comes back when the new
// one cannot take its name, and is deleted only once the new one has; a name refused as such (553) or
// a server without rename leaves it untouched. Either way the run goes on.
TEST_F(UpJobScripted, AnOldFileIsRemovedOnlyOnceItsReplacementHasItsName) {
    ASSERT_TRUE(writeFile(local("a.jpg"), "new"));
    const auto reply = [](const QByteArray& command, const QByteArray& answer) {
        return QList<S::Step>{S::expect(command), S::send(answer + "\r\n")};
    };
    const QList<S::Step> ontoAFileRefused =
        reply("RNFR .vantorix-", "350 go on") + reply("RNTO a.jpg", "550 exists");
    const QList<S::Step> stepsAside = reply("RNFR a.jpg", "350 go on") + reply("RNTO .vantorix-", "250 ok");
    struct Case {
        const char* what;
        QList<S::Step> steps;
        int stored;
    };
    const QList<Case> cases = {
        {"swapped", ontoAFileRefused + stepsAside + reply("RNFR .vantorix-", "350 go on") +
                        reply("RNTO a.jpg", "250 ok") + reply("DELE .vantorix-", "250 deleted"), 1},
        {"put back", ontoAFileRefused + stepsAside + reply("RNFR .vantorix-", "350 go on") +
                         reply("RNTO a.jpg", "550 no") + reply("RNFR .vantorix-", "350 go on") +
                         reply("RNTO a.jpg", "250 back") + reply("DELE .vantorix-", "250 deleted"), 0},
        {"name refused", reply("RNFR .vantorix-", "350 go on") + reply("RNTO a.jpg", "553 not allowed") +
                             reply("DELE .vantorix-", "250 deleted"), 0},
        {"no rename", reply("RNFR .vantorix-", "502 no") + reply("DELE .vantorix-", "250 deleted"), 0},
    };
    for (const Case& c : cases) {
        ScriptedFtpServer server(loginEnterAndList(kOldA) + stored(".vantorix-") + c.steps +
                                 QList<S::Step>{S::waitForClose()});
        const UpJobResult result = run(server, localRows(m_dir.path(), false));
        server.finish();

        EXPECT_EQ(server.problem(), QString()) << c.what;
        EXPECT_EQ(result.ending, UpJobResult::Ending::Completed) << c.what;
        EXPECT_EQ(result.filesStored, c.stored) << c.what;
        EXPECT_EQ(result.refused.size(), 1 - c.stored) << c.what;
        EXPECT_FALSE(server.received().contains("DELE a.jpg")) << c.what;
    }
}

// A server that lets nobody rename (nor delete) keeps a temporary file for good: where the folder
// lists a file, its refused rename onto itself sends every new file straight to its own name; in an
// empty folder the first temporary file stays, and the later files go straight too.
TEST_F(UpJobScripted, WithoutRenameNewFilesGoStraightToTheirNames) {
    const QList<ItemData> rows = twoNewFiles();
    const QList<S::Step> firstTemporaryKept = stored(".vantorix-") +
                                              QList<S::Step>{S::expect("RNFR .vantorix-"), S::send("550 no\r\n"),
                                                             S::expect("DELE .vantorix-"), S::send("550 no\r\n")};
    for (const bool overwrite : {false, true}) {
        for (const bool fileListed : {false, true}) {
            // A listed a.jpg is left alone, or cannot be replaced without a rename: only b.jpg goes.
            const QList<S::Step> script = fileListed ? loginEnterAndList(kOldA, "550 Permission denied.") +
                                                           stored("b.jpg")
                                                     : loginEnterAndList("") + firstTemporaryKept +
                                                           stored("a.jpg") + stored("b.jpg");
            ScriptedFtpServer server(script + QList<S::Step>{S::waitForClose()});
            const UpJobResult result = run(server, rows, overwrite);
            server.finish();

            EXPECT_EQ(server.problem(), QString()) << "overwrite " << overwrite << ", listed " << fileListed;
            EXPECT_EQ(result.filesStored, fileListed ? 1 : 2);
        }
    }
}

// A server that takes no name starting with a dot gets visible temporary names, from its first
// refusal on; they too are renamed once the file arrived whole.
TEST_F(UpJobScripted, AServerRefusingHiddenNamesGetsVisibleTemporaryNames) {
    const QList<ItemData> rows = twoNewFiles();
    const auto renamedTo = [](const QByteArray& name) {
        return QList<S::Step>{S::expect("RNFR vantorix-"), S::send("350 go on\r\n"),
                              S::expect("RNTO " + name), S::send("250 renamed\r\n")};
    };
    ScriptedFtpServer server(loginEnterAndList("") +
                             QList<S::Step>{S::expect("PORT "), S::send("200 ok\r\n"),
                                            S::expect("STOR .vantorix-"),
                                            S::send("553 Prohibited file name: .vantorix-0.part\r\n")} +
                             stored("vantorix-") + renamedTo("a.jpg") + stored("vantorix-") +
                             renamedTo("b.jpg") + QList<S::Step>{S::waitForClose()});
    const UpJobResult result = run(server, rows, false);
    server.finish();

    EXPECT_EQ(server.problem(), QString());
    EXPECT_EQ(result.filesStored, 2) << result.error.Text.toStdString();
}

// A refused folder ends the run; a file whose name cannot be sent is left out and the run goes on.
TEST_F(UpJobScripted, ARefusedFolderOrAnUnsendableNameIsReportedWhereItHappened) {
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("album"));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("line\rbreak"));
    ASSERT_TRUE(writeFile(local("two\r\nDELE a.jpg"), "x"));
    auto row = [&](const QString& name, bool isFile) {
        ItemData r;
        r.Marked = true;
        r.Name = name;
        r.FullPath = local(name);
        r.Ext = upperExtension(name);
        r.IsFile = isFile;
        return r;
    };
    struct Case {
        const char* what;
        ItemData row;
        QList<S::Step> steps;
        TFTPError::Kind kind;
        QByteArray lastReceived;
        int refused = 0;  // a refused file leaves the run to its end
    };
    const QList<Case> cases = {
        {"MKD refused",
         row("album", false),
         {S::expect("MKD album"), S::send("550 Permission denied.\r\n")},
         TFTPError::Kind::Reply,
         "MKD album"},
        {"a file name with CR LF", row("two\r\nDELE a.jpg", true), {}, TFTPError::Kind::None, "RNTO a.jpg", 1},
        {"a folder name with CR", row("line\rbreak", false), {}, TFTPError::Kind::Local, "RNTO a.jpg"},
        {"a name with NUL",
         row(QString("nul") + QChar(0) + ".jpg", true),
         {},
         TFTPError::Kind::None,
         "RNTO a.jpg",
         1},
    };
    for (const Case& c : cases) {
        ScriptedFtpServer server(loginEnterAndList(kOldA) + c.steps + QList<S::Step>{S::waitForClose()});
        const UpJobResult result = run(server, {c.row});
        server.finish();

        EXPECT_EQ(server.problem(), QString()) << c.what;
        EXPECT_EQ(result.ending, c.refused ? UpJobResult::Ending::Completed : UpJobResult::Ending::FtpFailed)
            << c.what;
        EXPECT_EQ(result.error.ErrorKind, c.kind) << c.what;
        EXPECT_EQ(result.refused.size(), c.refused) << c.what;
        EXPECT_EQ(server.received().last(), c.lastReceived) << c.what;
    }
}

}  // namespace
