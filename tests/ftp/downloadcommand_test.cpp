// vantorix-batch download, run as a user would run it, against pyftpdlib on loopback.
#include "batchrun.h"
#include "ftpserverprocess.h"
#include "qtprinters.h"
#include "scriptedftpserver.h"
#include "testfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Each test gets a fresh server tree under m_root and a local tree under m_local holding the
// password file, the settings folder and the download target.
class DownloadCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const QDir root(m_root.path());
        ASSERT_TRUE(root.mkpath("photos"));
        for (const QString& name : QStringList{"a.jpg", "two words.png", "readme.txt"})
            ASSERT_TRUE(writeFile(root.filePath("photos/" + name), "bytes of " + name.toUtf8()));
        // The link points at a name that does not exist, so the server holds a dangling broken.jpg
        // next to the real files.
        ASSERT_TRUE(QFile::link("nowhere.jpg", root.filePath("photos/broken.jpg")));
        ASSERT_TRUE(writeFile(m_local.filePath("password"), "pw\n"));
        // Command logging is on so tests can count or search the commands the server received.
        ASSERT_TRUE(m_server.startPyftpdlib(m_root.path(), "loader", "pw", "127.0.0.1", true))
            << m_server.log().toStdString();
    }

    BatchOutcome download(const QStringList& args) {
        // Every run points at the same config folder under m_local, so settings a test writes
        // there are the ones the run reads.
        return runBatch(QStringList{"download"} + args, m_local.filePath("config"));
    }
    QStringList connection() const {
        // The password travels in a file, never on the command line.
        return {"--host", "127.0.0.1", "--port",          QString::number(m_server.port()),
                "--user", "loader",    "--password-file", m_local.filePath("password")};
    }
    QString to() const { return m_local.filePath("down"); }
    // Hidden files are listed too, so any extra file left in the target breaks the comparisons.
    QStringList downloaded() const { return QDir(to()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_root;
    QTemporaryDir m_local;
    FtpServerProcess m_server;
};

TEST_F(DownloadCommand, NamesMarkOnlyTheirRowsAndTheStoredSettingsFillInTheRest) {
    const QString store = m_local.filePath("config/Zelvano/Zelvano.conf");
    ASSERT_TRUE(QDir().mkpath(m_local.filePath("config/Zelvano")));
    // The store names the folder, the login and the target, so the second run below needs no
    // arguments beyond its log.
    const QByteArray settings =
        "[Settings]\nDownFTPHost=127.0.0.1\nDownFTPPort=" + QByteArray::number(m_server.port()) +
        "\nDownFTPUser=loader\nDownFTPPass=pw\nDownFTPPath=photos\nDownFTPSavePath=" + to().toUtf8() + "\n";
    ASSERT_TRUE(writeFile(store, settings));

    // Naming a file marks just that row; the unmarked a.jpg still appears in the header with
    // Checked :0.
    const BatchOutcome named = download({"--log", m_local.filePath("named.log"), "photos", "two words.png"});
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_EQ(downloaded(), QStringList{"two words.png"});
    EXPECT_TRUE(named.out.contains("Item : a.jpg Checked :0\n")) << named.out.toStdString();
    // Standard output carries the same lines as the log file, which differs only in its CR LF line
    // ends.
    EXPECT_EQ(named.out, QString::fromUtf8(readFile(m_local.filePath("named.log"))).replace("\r\n", "\n"));
    EXPECT_EQ(m_server.log(100).count("<- USER "), 1) << "the download goes on with the listing's login";

    // With no folder or names, the stored folder photos is used; the target then holds a.jpg and
    // two words.png, without readme.txt or broken.jpg.
    const BatchOutcome stored = download({"--quiet", "--log", m_local.filePath("stored.log")});
    EXPECT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    EXPECT_EQ(downloaded(), QStringList({"a.jpg", "two words.png"}));
    EXPECT_EQ(stored.out, QString());
    // The run reads the store but leaves it byte for byte as written.
    EXPECT_EQ(readFile(store), settings);
}

TEST_F(DownloadCommand, ExitStatusSaysHowTheRunEnded) {
    ASSERT_TRUE(writeFile(m_local.filePath("plain file"), "x"));
    // freePort closes its probe before returning, so nothing listens on this port and the
    // connection is refused.
    const QString closedPort = QString::number(FtpServerProcess::freePort("127.0.0.1"));
    struct Case {
        QStringList args;
        int exitCode;
    };
    // Expected codes as the table sets them: 0 for success; 2 for a missing named file, an unknown
    // option, port 0 or a target under a plain file; 3 for a server that cannot be reached; 1 for
    // a missing folder or a dangling link asked for with --all-files.
    const QList<Case> cases = {
        {{"photos", "a.jpg"}, 0},
        {{"photos", "nothere.jpg"}, 2},
        {{"--bogus", "photos"}, 2},
        {{"--port", "0", "photos"}, 2},
        {{"--to", m_local.filePath("plain file/sub"), "photos"}, 2},
        {{"--port", closedPort, "photos"}, 3},
        {{"no such folder"}, 1},
        {{"--all-files", "photos", "broken.jpg"}, 1},
    };
    for (const Case& c : cases) {
        const BatchOutcome outcome = download(
            connection() + QStringList{"--to", to(), "--quiet", "--log", m_local.filePath("download.log")} +
            c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode)
            << c.args.join(' ').toStdString() << ": " << outcome.err.toStdString();
        // A failed run prints exactly one line of error; a successful quiet run prints none.
        EXPECT_EQ(outcome.err.count('\n'), c.exitCode == 0 ? 0 : 1) << outcome.err.toStdString();
    }
}

// Each FTP command takes Ctrl-C as its cancel, also while it waits for a server that does not answer.
TEST(BatchFtpCommands, CtrlCCutsAWaitForTheServerShort) {
    using S = ScriptedFtpServer;
    QTemporaryDir local;
    for (const QString& command : {QString("download"), QString("upload")}) {
        SCOPED_TRACE(command.toStdString());
        // The server greets and reads USER but never replies, so the client is left waiting for an
        // answer.
        ScriptedFtpServer silent({S::send("220 ready\r\n"), S::expect("USER "), S::waitForClose()});
        // Runs beside the batch process: waits up to 20 s for the server to receive anything, then
        // sends SIGINT whether or not that happened.
        const auto interruptOnceAsked = [&](QProcess& process) {
            const QDeadlineTimer deadline(20000);
            while (silent.received().isEmpty() && !deadline.hasExpired())
                QThread::msleep(20);
            ::kill(pid_t(process.processId()), SIGINT);
        };
        // Download needs a target and a folder; upload takes the local folder to send.
        const QStringList what = command == "download" ? QStringList{"--to", local.filePath("down"), "photos"}
                                                       : QStringList{local.path()};
        const BatchOutcome outcome = runBatch(
            QStringList{command, "--host", "127.0.0.1", "--port", QString::number(silent.port())} + what,
            local.filePath("config"), interruptOnceAsked);
        // 130 is 128 plus the number of SIGINT, the usual status for a run ended by Ctrl-C.
        EXPECT_EQ(outcome.exitCode, 130) << outcome.err.toStdString();
    }
}

// The stored "Overwrite old files" and data connection mode of each transfer stand in for options not
// given; a flag given wins over them, either way.
TEST(BatchFtpCommands, AFlagGivenWinsOverTheStoredSetting) {
    QTemporaryDir root;
    QTemporaryDir local;
    const QDir server(root.path());
    ASSERT_TRUE(server.mkpath("photos") && server.mkpath("up") && QDir().mkpath(local.filePath("src")));
    ASSERT_TRUE(writeFile(root.filePath("photos/a.jpg"), "new"));
    ASSERT_TRUE(writeFile(local.filePath("src/a.jpg"), "new"));
    FtpServerProcess ftp;
    ASSERT_TRUE(ftp.startPyftpdlib(root.path(), "loader", "pw", "127.0.0.1", true))
        << ftp.log().toStdString();
    const QByteArray port = QByteArray::number(ftp.port());
    const QString config = local.filePath("config");
    ASSERT_TRUE(QDir().mkpath(config + "/Zelvano"));

    struct Case {
        QString command;
        QByteArray stored;  // "Overwrite old files" and the data mode (1 passive, 2 active)
        QStringList flags;
        bool replaced;
        bool passive;
    };
    // Each stored pair is run once alone and once against the opposite flags, for both commands.
    const QList<Case> cases = {
        {"download", "DownOwerOldFiles=1\nDownFTPPassive=1\n", {}, true, true},
        {"download", "DownOwerOldFiles=1\nDownFTPPassive=1\n", {"--no-overwrite", "--active"}, false, false},
        {"download", "DownOwerOldFiles=0\nDownFTPPassive=2\n", {}, false, false},
        {"download", "DownOwerOldFiles=0\nDownFTPPassive=2\n", {"--overwrite", "--passive"}, true, true},
        {"upload", "UpFTPOverwriteOld=1\nUpFTPPassive=1\n", {}, true, true},
        {"upload", "UpFTPOverwriteOld=1\nUpFTPPassive=1\n", {"--no-overwrite", "--active"}, false, false},
        {"upload", "UpFTPOverwriteOld=0\nUpFTPPassive=2\n", {}, false, false},
        {"upload", "UpFTPOverwriteOld=0\nUpFTPPassive=2\n", {"--overwrite", "--passive"}, true, true},
    };
    for (const Case& c : cases) {
        const QString what = c.command + " " + c.stored.simplified() + " " + c.flags.join(' ');
        const bool down = c.command == "download";
        // The file a replacing transfer would overwrite: local for download, on the server for
        // upload.
        const QString target = down ? local.filePath("down/a.jpg") : root.filePath("up/a.jpg");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        QFile::remove(target);
        // Each case starts from a target holding old, so new afterwards proves the transfer
        // replaced it.
        ASSERT_TRUE(writeFile(target, "old"));
        const QByteArray settings =
            "[Settings]\nDownFTPHost=127.0.0.1\nDownFTPPort=" + port +
            "\nDownFTPUser=loader\nDownFTPPass=pw\nDownFTPPath=photos\nDownFTPSavePath=" +
            local.filePath("down").toUtf8() + "\nUpFTPHost=127.0.0.1\nUpFTPPort=" + port +
            "\nUpFTPUser=loader\nUpFTPPass=pw\nUpFTPPath=up\n" + c.stored;
        ASSERT_TRUE(writeFile(config + "/Zelvano/Zelvano.conf", settings));
        // Server log length before this run; only the text after it is searched, so commands from
        // earlier cases do not count.
        const qsizetype logStart = ftp.log(100).size();

        const QStringList where =
            down ? QStringList{"--log", local.filePath("download.log")}
                 : QStringList{"--log", local.filePath("upload.log"), local.filePath("src")};
        const BatchOutcome outcome = runBatch(QStringList{c.command, "--quiet"} + c.flags + where, config);

        EXPECT_EQ(outcome.exitCode, 0) << what.toStdString() << ": " << outcome.err.toStdString();
        EXPECT_EQ(readFile(target), QByteArray(c.replaced ? "new" : "old")) << what.toStdString();
        const QString commands = ftp.log(100).mid(logStart);
        // Passive mode shows as an EPSV or PASV command from this run; active runs send neither.
        EXPECT_EQ(commands.contains("<- EPSV") || commands.contains("<- PASV"), c.passive)
            << what.toStdString();
        // Flags given on the command line are not written back into the store.
        EXPECT_EQ(readFile(config + "/Zelvano/Zelvano.conf"), settings) << what.toStdString();
    }
}

}  // namespace
