// Passive mode: chosen, or taken when active mode fails, against scripted servers and pyftpdlib.
#include "ftp/ftppassivereply.h"
#include "ftp/ftpsession.h"
#include "ftpserverprocess.h"
#include "qtprinters.h"
#include "scriptedftpserver.h"
#include "testfiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using S = ScriptedFtpServer;

const QByteArray kListing = "-rw-r--r-- 1 u g 5 Dec  7  2025 a.jpg\r\n";

QList<S::Step> loginSteps() {
    return {S::send("220 ready\r\n"),  S::expect("USER "),    S::send("331 password please\r\n"),
            S::expect("PASS "),        S::send("230 in\r\n"), S::expect("TYPE I"),
            S::send("200 binary\r\n"), S::expect("SYST"),     S::send("215 UNIX Type: L8\r\n")};
}

// One listing over a passive connection the server opens at the step given.
QList<S::Step> passiveListing(const S::Step& passiveStep) {
    return {passiveStep, S::expect("LIST"), S::send("150 here\r\n"), S::sendData(kListing),
            S::send("226 done\r\n")};
}

// Points the session at a scripted server on loopback. The scripts here match only the start of
// each command, so "u" and "p" are never checked. Replies get two seconds each, and data
// connections may idle for two seconds.
void prepare(TFTPSession& session, quint16 port) {
    session.setHost(QStringLiteral("127.0.0.1"));
    session.setPort(port);
    session.setUser(QStringLiteral("u"));
    session.setPassword(QStringLiteral("p"));
    TFTPTimeLimits limits;
    limits.ConnectMs = 2000;
    limits.ReplyMs = 2000;
    limits.DataConnectMs = 500;  // the server that never connects back is given up on soon
    limits.DataIdleMs = 2000;
    session.setTimeLimits(limits);
}

// pasvPort reads six numbers and builds the port as the fifth times 256 plus the sixth. epsvPort
// takes the number between the third and fourth delimiter, which may be any character repeated.
TEST(TFTPPassiveReply, OnlyAWellFormedPortIsTaken) {
    struct Case {
        bool extended;
        QString text;
        std::optional<quint16> port;
    };
    // Worked cases: 195*256+80 = 50000 and 4*256+1 = 1025, and the parentheses are optional. 256
    // is no byte and port 0 is refused, so both give nullopt, as do five numbers. 70000 is above
    // 65535, two leading delimiters are too few, and a closing "!" after "|" does not match.
    const QList<Case> cases = {
        {false, QStringLiteral("Entering Passive Mode (10,0,0,9,195,80)."), 50000},
        {false, QStringLiteral("Entering Passive Mode 127,0,0,1,4,1"), 1025},
        {false, QStringLiteral("Entering Passive Mode (127,0,0,1,256,1)"), std::nullopt},
        {false, QStringLiteral("Entering Passive Mode (127,0,0,1,0,0)"), std::nullopt},
        {false, QStringLiteral("Entering Passive Mode (127,0,0,1,4)"), std::nullopt},
        {true, QStringLiteral("Entering Extended Passive Mode (|||6446|)"), 6446},
        {true, QStringLiteral("Extended (!!!21!)"), 21},
        {true, QStringLiteral("Entering Extended Passive Mode (|||70000|)"), std::nullopt},
        {true, QStringLiteral("Entering Extended Passive Mode (||6446|)"), std::nullopt},
        {true, QStringLiteral("Entering Extended Passive Mode (|||6446!)"), std::nullopt},
    };
    // SCOPED_TRACE prints the reply text with any failure, so the failing row can be found in the
    // table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.extended ? TFTPPassiveReply::epsvPort(c.text) : TFTPPassiveReply::pasvPort(c.text),
                  c.port);
    }
}

// However active mode fails, the same listing is asked for again in passive mode: EPSV, then PASV
// once EPSV is refused. The data connection goes to the control connection's peer although the 227
// reply names another address (the scripted server listens on 127.0.0.1 only), and the next listing
// goes straight to PASV.
TEST(TFTPSessionPassive, AutomaticModeTurnsPassiveWhenActiveModeFails) {
    // Each case is one way active mode can fail. PORT may be refused outright, or LIST may get
    // 425. In the third case the server says 150 but never connects, so the session gives up after
    // DataConnectMs (500 ms), sends ABOR and must read both the 426 and the 226.
    struct Case {
        const char* name;
        QList<S::Step> activeFailure;
    };
    const QList<Case> cases = {
        {"PORT refused", {S::expect("PORT "), S::send("500 PORT not understood.\r\n")}},
        {"425 to LIST",
         {S::expect("PORT "), S::send("200 ok\r\n"), S::expect("LIST"),
          S::send("425 Can't open data connection.\r\n")}},
        {"no connection back",
         {S::expect("PORT "), S::send("200 ok\r\n"), S::expect("LIST"), S::send("150 opening\r\n"),
          S::expect("ABOR"), S::send("426 No data connection.\r\n"), S::send("226 Aborted.\r\n")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script is login, the failure, EPSV refused with 500, then PASV with a 227 naming
        // 10.9.8.7. That is followed by a second PASV with no EPSV or PORT before it, so a retried
        // EPSV or PORT on the second listing would break the script.
        ScriptedFtpServer server(
            loginSteps() + c.activeFailure +
            QList<S::Step>{S::expect("EPSV"), S::send("500 EPSV not understood.\r\n"), S::expect("PASV")} +
            passiveListing(S::passive("10,9,8,7")) + QList<S::Step>{S::expect("PASV")} +
            passiveListing(S::passive("10,9,8,7")) + QList<S::Step>{S::waitForClose()});
        TFTPSession session;
        prepare(session, server.port());
        ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
        // Automatic mode starts out active, so nothing is passive right after login.
        EXPECT_FALSE(session.isPassive());
        const std::optional<QStringList> first = session.ListFolder();
        ASSERT_TRUE(first.has_value()) << session.errorText().toStdString();
        EXPECT_EQ(first->size(), 1);
        // The fallback switches the session to passive and leaves no error behind from the failed
        // active attempt.
        EXPECT_TRUE(session.isPassive());
        EXPECT_FALSE(session.error().isSet());
        const std::optional<QStringList> second = session.ListFolder();
        ASSERT_TRUE(second.has_value()) << session.errorText().toStdString();
        EXPECT_EQ(second->size(), 1);
        session.Disconnect();
        // finish lets the script run out, and an empty problem means every expected command came
        // in the scripted order.
        server.finish();
        EXPECT_EQ(server.problem(), QString());
    }
}

// A chosen mode is kept: always active never tries passive mode, always passive never sends PORT.
TEST(TFTPSessionPassive, ChosenModeIsKept) {
    {
        // Always-active mode: after PORT is refused the script expects PWD next, so any EPSV or
        // PASV attempt would show up as a problem.
        ScriptedFtpServer server(
            loginSteps() + QList<S::Step>{S::expect("PORT "), S::send("500 PORT not understood.\r\n"),
                                          S::expect("PWD"), S::send("257 \"/\"\r\n"), S::waitForClose()});
        TFTPSession session;
        prepare(session, server.port());
        session.setDataMode(TFTPDataMode::Active);
        ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
        EXPECT_FALSE(session.ListFolder().has_value());
        // errorText is the server's reply without its code.
        EXPECT_EQ(session.errorText(), QStringLiteral("PORT not understood."));
        // A refused PORT leaves the control connection usable, and the next command gets its own
        // reply.
        EXPECT_EQ(session.CurrentFolder(), QStringLiteral("/"));
        session.Disconnect();
        server.finish();
        EXPECT_EQ(server.problem(), QString());
    }
    // Always-passive mode: the script has no PORT step, and EPSV is expected first.
    ScriptedFtpServer server(loginSteps() + QList<S::Step>{S::expect("EPSV")} + passiveListing(S::passive()) +
                             QList<S::Step>{S::waitForClose()});
    TFTPSession session;
    prepare(session, server.port());
    session.setDataMode(TFTPDataMode::Passive);
    ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
    // Passive is reported as soon as the session connects, before any transfer.
    EXPECT_TRUE(session.isPassive());
    const std::optional<QStringList> lines = session.ListFolder();
    ASSERT_TRUE(lines.has_value()) << session.errorText().toStdString();
    EXPECT_EQ(lines->size(), 1);
    session.Disconnect();
    server.finish();
    EXPECT_EQ(server.problem(), QString());
}

// A real pyftpdlib server refusing PORT and EPRT. A store, a listing and a fetch must all succeed
// by switching to passive mode, and the log is used to count how many times PORT was tried.
TEST(TFTPSessionPassive, PyftpdlibRefusingActiveModeListsAndTransfersByTheFallback) {
    QTemporaryDir root;
    QTemporaryDir local;
    FtpServerProcess server;
    FtpServerProcess::PyftpdlibExtras extras;
    extras.refuseActive = true;
    extras.logCommands = true;
    ASSERT_TRUE(server.startPyftpdlib(root.path(), QStringLiteral("tester"), QStringLiteral("pw"), extras))
        << server.log().toStdString();
    // 100000 bytes are stored and fetched back, and the copy must equal them byte for byte.
    const QByteArray photo(100000, 'p');
    ASSERT_TRUE(writeFile(local.filePath(QStringLiteral("up.jpg")), photo));

    TFTPSession session;
    prepare(session, server.port());
    // prepare set "u" and "p", but pyftpdlib checks the credentials, so they are replaced with the
    // ones the server was started with.
    session.setUser(QStringLiteral("tester"));
    session.setPassword(QStringLiteral("pw"));
    ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
    ASSERT_TRUE(session.StoreFile(local.filePath(QStringLiteral("up.jpg")), QStringLiteral("sent.jpg")))
        << session.errorText().toStdString();
    ASSERT_TRUE(session.ListFolder().has_value()) << session.errorText().toStdString();
    // The server's root starts empty, so the stored file is the only entry.
    ASSERT_EQ(session.ListingEntries().size(), 1);
    EXPECT_EQ(session.ListingEntries()[0].Name, QStringLiteral("sent.jpg"));
    const QString fetched = local.filePath(QStringLiteral("back.jpg"));
    ASSERT_TRUE(session.FetchFile(QStringLiteral("sent.jpg"), fetched, false))
        << session.errorText().toStdString();
    EXPECT_EQ(readFile(fetched), photo);
    EXPECT_TRUE(session.isPassive());
    session.Disconnect();
    // Refused once, active mode is not tried again in the same connection.
    EXPECT_EQ(server.log(200).count(QStringLiteral("<- PORT ")), 1) << server.log().toStdString();
}

}  // namespace
