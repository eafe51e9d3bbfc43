// The session against a scripted server that misbehaves on purpose.
#include "ftp/ftpsession.h"
#include "ftpserverprocess.h"
#include "qtprinters.h"
#include "scriptedftpserver.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using S = ScriptedFtpServer;

QList<S::Step> loginSteps() {
    return {S::send("220 ready\r\n"),  S::expect("USER "),    S::send("331 password please\r\n"),
            S::expect("PASS "),        S::send("230 in\r\n"), S::expect("TYPE I"),
            S::send("200 binary\r\n"), S::expect("SYST"),     S::send("215 UNIX Type: L8\r\n")};
}

// Short limits: these servers go quiet on purpose.
TFTPTimeLimits shortLimits() {
    // One second per reply and for data idling, and half a second for the server to connect back.
    // A server that stays silent on purpose then fails a test within about a second.
    TFTPTimeLimits limits;
    limits.ConnectMs = 2000;
    limits.ReplyMs = 1000;
    limits.DataConnectMs = 500;
    limits.DataIdleMs = 1000;
    return limits;
}

void prepare(TFTPSession& session, const ScriptedFtpServer& server) {
    session.setHost(QStringLiteral("127.0.0.1"));
    session.setPort(server.port());
    session.setUser(QStringLiteral("u"));
    session.setPassword(QStringLiteral("p"));
    session.setTimeLimits(shortLimits());
}

TEST(TFTPSessionScripted, ReadsMultiLineRepliesAndOddAnswers) {
    ScriptedFtpServer server({
        S::send("220-Welcome to the\r\n220-  test server\r\n    indented line\r\n220 ready\r\n"),
        S::expect("USER "),
        S::send("230 no password needed\r\n"),
        S::expect("TYPE I"),
        S::send("200 ok\r\n"),
        S::expect("SYST"),
        S::send("500 what?\r\n"),
        S::expect("PWD"),
        S::send("257 no quotes at all\r\n"),
        S::expect("PWD"),
        S::send("257 \"/a b/c\" is current\r\n"),
        S::expect("CWD "),
        S::send("250-first\r\n250-second\r\n250 done\r\n"),
        S::expect("CDUP"),
        S::send("211-short end\r\n42\r\n"),
        S::waitForClose(),
    });
    TFTPSession session;
    prepare(session, server);
    // With an empty user, the server's first received command is still "USER ".
    session.setUser(QString());
    // Counts calls to the login callback: one successful Connect must fire it exactly once.
    int loggedIn = 0;
    session.setOnLoggedIn([&] { ++loggedIn; });
    ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
    EXPECT_EQ(loggedIn, 1);
    EXPECT_EQ(session.greeting().Code, 220);
    EXPECT_EQ(session.greeting().Lines,
              QStringList({QStringLiteral("Welcome to the"), QStringLiteral("  test server"),
                           QStringLiteral("indented line"), QStringLiteral("ready")}));
    EXPECT_EQ(session.loginReply().Code, 230);
    // A 500 to SYST does not fail the login; the system is then described as "Unknown".
    EXPECT_EQ(session.systemDescription(), QStringLiteral("Unknown"));
    // A 257 reply without quotes gives an empty folder, and the next PWD reads the quoted path
    // with its blank kept.
    EXPECT_EQ(session.CurrentFolder(), QString());
    EXPECT_EQ(session.CurrentFolder(), QStringLiteral("/a b/c"));
    // Received commands are USER(0), TYPE I(1), SYST(2), PWD(3), PWD(4), so this empty CWD is
    // index 5.
    ASSERT_TRUE(session.EnterFolder(QString()));
    // lastReply text joins the lines of a multi-line reply with "\n", without their codes.
    EXPECT_EQ(session.lastReply().text(), QStringLiteral("first\nsecond\ndone"));
    // A line shorter than four characters ends a multi-line reply; 211 is not accepted for CDUP.
    EXPECT_FALSE(session.LeaveFolder());
    EXPECT_EQ(session.errorText(), QStringLiteral("short end\n"));
    // A refused command leaves the session connected.
    EXPECT_TRUE(session.IsConnected());
    session.Disconnect();
    server.finish();
    EXPECT_EQ(server.problem(), QString());
    // An empty user and an empty path still send their command word and blank.
    EXPECT_EQ(server.received().value(0), QByteArray("USER "));
    EXPECT_EQ(server.received().value(5), QByteArray("CWD "));
}

// Each script ends Connect early: a 421 greeting, 530 to PASS, 502 to SYST (unlike the 500
// accepted above), or the server hanging up after USER. The error is the reply text, and the
// session closes.
TEST(TFTPSessionScripted, ConnectFailsOnRefusedStepsAndCloses) {
    struct Case {
        QList<S::Step> script;
        QString error;
    };
    const QList<Case> cases = {
        {{S::send("421 Too many users\r\n")}, QStringLiteral("Too many users")},
        {{S::send("220 ready\r\n"), S::expect("USER "), S::send("331 pw\r\n"), S::expect("PASS "),
          S::send("530 Login incorrect.\r\n")},
         QStringLiteral("Login incorrect.")},
        {{S::send("220 ready\r\n"), S::expect("USER "), S::send("331 pw\r\n"), S::expect("PASS "),
          S::send("230 ok\r\n"), S::expect("TYPE I"), S::send("200 ok\r\n"), S::expect("SYST"),
          S::send("502 not implemented\r\n")},
         QStringLiteral("not implemented")},
        {{S::send("220 ready\r\n"), S::expect("USER "), S::close()},
         QStringLiteral("Connection Closed Gracefully.")},
    };
    for (const Case& c : cases) {
        // waitForClose keeps the server's side open, so only the session's own disconnect can make
        // IsConnected false.
        ScriptedFtpServer server(c.script + QList<S::Step>{S::waitForClose()});
        TFTPSession session;
        prepare(session, server);
        EXPECT_FALSE(session.Connect());
        EXPECT_EQ(session.errorText(), c.error);
        EXPECT_FALSE(session.IsConnected());
    }
}

// "220 " plus 16380 letters is 16384 characters before CRLF, which is accepted; one letter more is
// refused.
TEST(TFTPSessionScripted, RefusesRepliesPastTheLineLimit) {
    const QByteArray longest = "220 " + QByteArray(16380, 'a') + "\r\n";
    const QByteArray tooLong = "220 " + QByteArray(16381, 'a') + "\r\n";
    {
        // The 530 to USER proves the longest greeting got through; firstLine holds the 16380
        // letters after the code.
        ScriptedFtpServer server(
            {S::send(longest), S::expect("USER "), S::send("530 no\r\n"), S::waitForClose()});
        TFTPSession session;
        prepare(session, server);
        EXPECT_FALSE(session.Connect());
        EXPECT_EQ(session.greeting().firstLine().size(), 16380);
        EXPECT_EQ(session.errorText(), QStringLiteral("no"));
    }
    // Endless continuation lines, each within the line limit.
    QByteArray endless;
    // Each line is 8004 characters plus CRLF, far under the line limit. After about 131 of the 200
    // lines the reply passes 1048576 characters.
    for (int i = 0; i < 200; ++i)
        endless += "220-" + QByteArray(8000, 'b') + "\r\n";
    const QList<std::pair<QByteArray, QString>> cases = {
        {tooLong, QStringLiteral("Reply line longer than 16384 characters.")},
        {endless, QStringLiteral("Reply longer than 1048576 characters.")},
    };
    for (const auto& [greeting, message] : cases) {
        ScriptedFtpServer server({S::send(greeting), S::waitForClose()});
        TFTPSession session;
        prepare(session, server);
        EXPECT_FALSE(session.Connect());
        EXPECT_EQ(session.errorText(), message);
        EXPECT_FALSE(session.IsConnected());
    }
}

// A server that never greets runs into ReplyMs (one second) and reports Timeout.
TEST(TFTPSessionScripted, SilentServerRunsIntoTheReplyLimitOrTheCancelCheck) {
    {
        ScriptedFtpServer server({S::waitForClose()});
        TFTPSession session;
        prepare(session, server);
        EXPECT_FALSE(session.Connect());
        EXPECT_EQ(session.error().ErrorKind, TFTPError::Kind::Timeout);
    }
    ScriptedFtpServer server({S::waitForClose()});
    TFTPSession session;
    prepare(session, server);
    // polls counts calls to the cancel check; it returns false three times and true on the fourth,
    // ending Connect as Cancelled.
    TFTPTimeLimits limits;  // long limits: only the cancel check can end the wait
    session.setTimeLimits(limits);
    int polls = 0;
    session.setCancelCheck([&] { return ++polls > 3; });
    EXPECT_FALSE(session.Connect());
    EXPECT_EQ(session.error().ErrorKind, TFTPError::Kind::Cancelled);
    EXPECT_FALSE(session.IsConnected());
}

// The script uses active mode with PORT to 127.0.0.1. A listing gets 426 then 226 after its data,
// and so does a fetch. After each, a NOOP/200 exchange follows before the next command, and PWD at
// the end checks that no reply is left over.
TEST(TFTPSessionScripted, ListingEndingWith426Then226IsKeptButAFetchIsNot) {
    const QByteArray listing =
        "drwxr-xr-x 2 u g 4096 Dec  7  2025 photos\r\n-rw-r--r-- 1 u g 5 Dec  7  2025 a.jpg\r\n";
    ScriptedFtpServer server(loginSteps() + QList<S::Step>{
                                                S::expect("PORT 127,0,0,1,"),
                                                S::send("200 ok\r\n"),
                                                S::expect("LIST"),
                                                S::send("150 here it comes\r\n"),
                                                S::sendData(listing),
                                                S::send("426 Connection closed; transfer aborted.\r\n"),
                                                S::send("226 Closing data connection.\r\n"),
                                                S::expect("NOOP"),
                                                S::send("200 ok\r\n"),
                                                S::expect("PORT "),
                                                S::send("200 ok\r\n"),
                                                S::expect("RETR a.jpg"),
                                                S::send("125 go\r\n"),
                                                S::sendData("new-but-cut"),
                                                S::send("426 Connection closed; transfer aborted.\r\n"),
                                                S::send("226 Closing data connection.\r\n"),
                                                S::expect("NOOP"),
                                                S::send("200 ok\r\n"),
                                                S::expect("PWD"),
                                                S::send("257 \"/\"\r\n"),
                                                S::waitForClose(),
                                            });
    TFTPSession session;
    prepare(session, server);
    ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
    const std::optional<QStringList> lines = session.ListFolder();
    ASSERT_TRUE(lines.has_value()) << session.errorText().toStdString();
    // Both lines sent before the 426 are kept as the listing.
    EXPECT_EQ(lines->size(), 2);
    ASSERT_EQ(session.ListingEntries().size(), 2);
    EXPECT_EQ(session.ListingEntries()[1].Name, QStringLiteral("a.jpg"));

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a.jpg"));
    QFile old(target);
    // An 8-byte older copy sits where the fetch writes.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old copy") == 8);
    old.close();
    EXPECT_FALSE(session.FetchFile(QStringLiteral("a.jpg"), target, true));
    EXPECT_EQ(session.errorText(), QStringLiteral("Connection closed; transfer aborted."));
    // The failed fetch leaves the older copy's bytes untouched.
    EXPECT_EQ(readFile(target), QByteArray("old copy"));
    // No other file, hidden ones included, is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.jpg")});
    // Both replies were read: the next command gets its own answer.
    EXPECT_EQ(session.CurrentFolder(), QStringLiteral("/"));
    session.Disconnect();
    server.finish();
    EXPECT_EQ(server.problem(), QString());
}

// 225, 226 and 250 end a transfer well; 426 or 450, alone or followed by 225 or 226, end it aborted,
// which fails a fetch or a store. A NOOP marks where the replies owed for it end, so the next command
// gets its own answer and a server that sends nothing after the 426 is not waited for.
TEST(TFTPSessionScripted, TheReplyEndingAFetchOrStoreDecidesItsOutcome) {
    struct Case {
        bool store;
        QList<QByteArray> ending;
        QString error;  // empty: the transfer succeeds
    };
    const QString aborted = QStringLiteral("Connection closed; transfer aborted.");
    const QString notTaken = QStringLiteral("Requested file action not taken.");
    // Rows with an empty error are transfers that succeed. For the rest, the error is the text of
    // the 426 or 450, even when a 225 or 226 follows it.
    const QList<Case> cases = {
        {false, {"225 Data connection open; no transfer in progress.\r\n"}, {}},
        {false, {"250 Requested file action okay, completed.\r\n"}, {}},
        {false, {"450 Requested file action not taken.\r\n", "226 Closing data connection.\r\n"}, notTaken},
        {false, {"426 Connection closed; transfer aborted.\r\n", "225 No transfer.\r\n"}, aborted},
        {true, {"250 Requested file action okay, completed.\r\n"}, {}},
        {true, {"426 Connection closed; transfer aborted.\r\n", "226 Closing data connection.\r\n"}, aborted},
        {true, {"450 Requested file action not taken.\r\n", "225 No transfer.\r\n"}, notTaken},
        {true, {"426 Failure reading network stream.\r\n"}, QStringLiteral("Failure reading network stream.")},
        {false, {"450 Requested file action not taken.\r\n"}, notTaken},
    };
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("a.jpg"));
    for (const Case& c : cases) {
        SCOPED_TRACE((c.store ? "STOR " : "RETR ") + c.ending.join().toStdString());
        // Each case starts with no local file, so a failed fetch is seen as no file at all.
        QFile::remove(local);
        if (c.store) {
            ASSERT_TRUE(writeFile(local, "picture"));
        }
        QList<S::Step> script =
            loginSteps() + QList<S::Step>{S::expect("PORT "), S::send("200 ok\r\n"),
                                          S::expect(c.store ? "STOR a.jpg" : "RETR a.jpg"),
                                          S::send("150 go\r\n"),
                                          c.store ? S::holdData() : S::sendData("picture")};
        for (const QByteArray& reply : c.ending)
            script << S::send(reply);
        // NOOP/200 appears only for failing rows, and PWD always follows.
        if (!c.error.isEmpty())
            script << S::expect("NOOP") << S::send("200 ok\r\n");
        // The PWD step checks that the next command gets its own answer.
        script << S::expect("PWD") << S::send("257 \"/\"\r\n") << S::waitForClose();
        ScriptedFtpServer server(script);
        TFTPSession session;
        prepare(session, server);
        ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
        const bool done = c.store ? session.StoreFile(local, QStringLiteral("a.jpg"))
                                  : session.FetchFile(QStringLiteral("a.jpg"), local, false);
        EXPECT_EQ(done, c.error.isEmpty());
        EXPECT_EQ(session.errorText(), c.error);
        if (!c.store) {
            EXPECT_EQ(readFile(local), c.error.isEmpty() ? QByteArray("picture") : QByteArray("<missing>"));
        }
        // A leftover reply from the transfer would be read here instead of 257, and the folder
        // would not be "/".
        EXPECT_EQ(session.CurrentFolder(), QStringLiteral("/"));
        session.Disconnect();
        server.finish();
        EXPECT_EQ(server.problem(), QString());
    }
}

// A server that dies in the middle of a fetch or a store is named as such, not as a graceful end.
TEST(TFTPSessionScripted, AServerGoneInTheMiddleOfATransferIsSaidSo) {
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("a.jpg"));
    // The server closes its connection right after 150 and the start of the data, with no closing
    // reply.
    for (const bool store : {false, true}) {
        SCOPED_TRACE(store ? "STOR" : "RETR");
        ASSERT_TRUE(writeFile(local, "picture"));
        ScriptedFtpServer server(loginSteps() + QList<S::Step>{S::expect("PORT "), S::send("200 ok\r\n"),
                                                               S::expect(store ? "STOR a.jpg" : "RETR a.jpg"),
                                                               S::send("150 go\r\n"),
                                                               store ? S::holdData() : S::sendData("pic"),
                                                               S::close()});
        TFTPSession session;
        prepare(session, server);
        ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
        EXPECT_FALSE(store ? session.StoreFile(local, QStringLiteral("a.jpg"))
                           : session.FetchFile(QStringLiteral("a.jpg"), local, true));
        EXPECT_EQ(session.errorText(),
                  QStringLiteral("The server closed the connection during the transfer."));
        // The session is closed with the server, and the script is not checked for problems.
        EXPECT_FALSE(session.IsConnected());
        server.finish();
    }
}

// Seven bytes come for a file the listing gave another size: the server's SIZE decides, and without
// it the listing does; a fetch found short leaves no file.
TEST(TFTPSessionScripted, FetchOfAnotherSizeThanListedIsCheckedWithSize) {
    // The listed size is passed to FetchFile, and SIZE is asked after the 226 only when it differs
    // from the 7 bytes received.
    struct Case {
        qint64 listed;
        QByteArray sizeReply;  // empty: SIZE is not asked
        bool whole;
    };
    // Cases: listed 7 matches, and -1 is not checked. Listed 9 with SIZE 7 is whole. SIZE 9, or
    // SIZE refused with 9 listed, leaves 7 of 9 and fails. A listed 0 with SIZE refused still
    // keeps the file.
    const QList<Case> cases = {
        {7, {}, true},
        {-1, {}, true},
        {9, "213 7\r\n", true},
        {9, "213 9\r\n", false},
        {9, "502 Command not implemented.\r\n", false},
        {0, "502 Command not implemented.\r\n", true},
    };
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("a.jpg"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.listed) + " " + c.sizeReply.toStdString());
        QFile::remove(local);
        QList<S::Step> script =
            loginSteps() + QList<S::Step>{S::expect("PORT "), S::send("200 ok\r\n"), S::expect("RETR a.jpg"),
                                          S::send("150 go\r\n"), S::sendData("picture"),
                                          S::send("226 done\r\n")};
        // Only the rows that reach SIZE get these steps, so an unexpected SIZE would show up as a
        // problem.
        if (!c.sizeReply.isEmpty())
            script << S::expect("SIZE a.jpg") << S::send(c.sizeReply);
        script << S::waitForClose();
        ScriptedFtpServer server(script);
        TFTPSession session;
        prepare(session, server);
        ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
        EXPECT_EQ(session.FetchFile(QStringLiteral("a.jpg"), local, false, c.listed), c.whole);
        EXPECT_EQ(readFile(local), c.whole ? QByteArray("picture") : QByteArray("<missing>"));
        if (!c.whole) {
            EXPECT_EQ(session.errorText(), QStringLiteral("The server sent 7 of the 9 bytes of the file."));
        }
        session.Disconnect();
        server.finish();
        EXPECT_EQ(server.problem(), QString());
    }
}

// Active mode: the server accepts PORT and says 150 but never connects back. DataConnectMs of 500
// ms ends the fetch as Timeout.
TEST(TFTPSessionScripted, ServerThatNeverConnectsBackRunsIntoTheDataLimit) {
    ScriptedFtpServer server(loginSteps() + QList<S::Step>{S::expect("PORT "), S::send("200 ok\r\n"),
                                                           S::expect("RETR big.tif"), S::send("150 sure\r\n"),
                                                           S::waitForClose()});
    TFTPSession session;
    prepare(session, server);
    session.setDataMode(TFTPDataMode::Active);
    ASSERT_TRUE(session.Connect());
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("big.tif"));
    EXPECT_FALSE(session.FetchFile(QStringLiteral("big.tif"), target, false));
    EXPECT_EQ(session.error().ErrorKind, TFTPError::Kind::Timeout);
    EXPECT_EQ(session.errorText(), QStringLiteral("The server did not open the data connection."));
    // The server still owes a reply for the transfer, so the session closed.
    EXPECT_FALSE(session.IsConnected());
    // The timed-out fetch leaves no file in the folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// LIST gets 150, and the data connection is opened but sends nothing. DataIdleMs of one second
// ends the listing, and the session closes because the transfer reply is still owed.
TEST(TFTPSessionScripted, StalledDataConnectionRunsIntoTheIdleLimit) {
    ScriptedFtpServer server(loginSteps() + QList<S::Step>{S::expect("PORT "), S::send("200 ok\r\n"),
                                                           S::expect("LIST"), S::send("150 sure\r\n"),
                                                           S::holdData(), S::waitForClose()});
    TFTPSession session;
    prepare(session, server);
    ASSERT_TRUE(session.Connect());
    EXPECT_FALSE(session.ListFolder().has_value());
    EXPECT_EQ(session.errorText(), QStringLiteral("The data connection stalled."));
    EXPECT_FALSE(session.IsConnected());
}

// Arguments with CR, LF or NUL are refused locally with Kind Local and nothing sent. The server
// must receive only USER, PASS, TYPE I, SYST and PWD, five commands in all.
TEST(TFTPSessionScripted, NeverSendsAnArgumentThatWouldCarryASecondCommand) {
    ScriptedFtpServer server(loginSteps() +
                             QList<S::Step>{S::expect("PWD"), S::send("257 \"/\"\r\n"), S::waitForClose()});
    TFTPSession session;
    prepare(session, server);
    ASSERT_TRUE(session.Connect());
    // A one-character string holding NUL, joined between "a" and "b" below.
    const QString nul(QChar(0));
    for (const QString& argument :
         {QStringLiteral("x\r\nDELE important.jpg"), QStringLiteral("a\nb"), QStringLiteral("a\rDELE b"),
          QStringLiteral("a") + nul + QStringLiteral("b")}) {
        SCOPED_TRACE(argument.toStdString());
        EXPECT_FALSE(session.EnterFolder(argument));
        EXPECT_EQ(session.error().ErrorKind, TFTPError::Kind::Local);
        EXPECT_FALSE(session.RemoveFile(argument));
        EXPECT_EQ(session.error().ErrorKind, TFTPError::Kind::Local);
    }
    // Local refusals leave the session connected and the control connection in step.
    EXPECT_TRUE(session.IsConnected());
    EXPECT_EQ(session.CurrentFolder(), QStringLiteral("/"));
    session.Disconnect();
    server.finish();
    EXPECT_EQ(server.problem(), QString());
    EXPECT_EQ(server.received().size(), 5);
}

// freePort gives a loopback port with no listener, so Connect fails as Refused and the session
// stays unconnected.
TEST(TFTPSessionScripted, UnreachablePortFailsToConnect) {
    TFTPSession session;
    session.setHost(QStringLiteral("127.0.0.1"));
    session.setPort(FtpServerProcess::freePort(QStringLiteral("127.0.0.1")));  // nothing listens there
    EXPECT_FALSE(session.Connect());
    EXPECT_EQ(session.error().ErrorKind, TFTPError::Kind::Refused);
    EXPECT_FALSE(session.IsConnected());
}

}  // namespace
