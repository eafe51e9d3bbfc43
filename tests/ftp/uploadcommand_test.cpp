// vantorix-batch upload, run as a user would run it, against pyftpdlib on loopback.
#include "batchrun.h"
#include "ftpserverprocess.h"
#include "qtprinters.h"
#include "testfiles.h"
#include "upjobfixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh server root holding an empty "up" folder, a local photos tree with two
// images, a text file and an album subfolder, and a password file holding "pw" plus a newline.
class UploadCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(m_root.path()).mkpath("up"));
        ASSERT_TRUE(QDir(m_local.path()).mkpath("photos/album"));
        // notes.txt is never expected on the server, and album/b.png only goes up with
        // --subfolders.
        for (const QString& name : QStringList{"a.jpg", "two words.png", "notes.txt", "album/b.png"})
            ASSERT_TRUE(writeFile(photos() + "/" + name, "bytes of " + name.toUtf8()));
        ASSERT_TRUE(writeFile(m_local.filePath("password"), "pw\n"));
        ASSERT_TRUE(m_server.startPyftpdlib(m_root.path(), "loader", "pw")) << m_server.log().toStdString();
    }

    BatchOutcome upload(const QStringList& args) {
        // The config folder is m_local/config, so a settings file written below it is what the
        // batch run reads as stored settings.
        return runBatch(QStringList{"upload"} + args, m_local.filePath("config"));
    }
    QStringList connection() const {
        return {"--host", "127.0.0.1", "--port",          QString::number(m_server.port()),
                "--user", "loader",    "--password-file", m_local.filePath("password")};
    }
    QString photos() const { return m_local.filePath("photos"); }
    QStringList uploaded() const { return treeBelow(m_root.filePath("up")); }

    QTemporaryDir m_root;
    QTemporaryDir m_local;
    FtpServerProcess m_server;
};

TEST_F(UploadCommand, NamesMarkOnlyTheirRowsAndTheStoredSettingsFillInTheRest) {
    const QString store = m_local.filePath("config/Zelvano/Zelvano.conf");
    ASSERT_TRUE(QDir().mkpath(m_local.filePath("config/Zelvano")));
    const QByteArray settings =
        "[Settings]\nUpFTPHost=127.0.0.1\nUpFTPPort=" + QByteArray::number(m_server.port()) +
        "\nUpFTPUser=loader\nUpFTPPass=pw\nUpFTPPath=up\n";
    ASSERT_TRUE(writeFile(store, settings));

    // Host, port, user, password and remote folder come only from the stored settings; naming "two
    // words.png" uploads that file alone.
    const BatchOutcome named = upload({photos(), "two words.png"});
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_EQ(named.out, "File 1 from 1 : two words.png\n");
    EXPECT_EQ(uploaded(), QStringList{"two words.png"});

    const QString log = m_local.filePath("up.log");
    const BatchOutcome stored = upload({"--quiet", "--subfolders", "--log", log, photos()});
    EXPECT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    EXPECT_EQ(stored.out, QString());
    EXPECT_EQ(uploaded(), QStringList({"a.jpg", "album", "album/b.png", "two words.png"}));
    EXPECT_TRUE(readFile(log).contains("Left alone, already there : two words.png\r\n"));
    EXPECT_TRUE(readFile(log).contains("Folder created : album\r\nStored : album/b.png\r\n"));
    // The settings file is byte for byte unchanged after both runs.
    EXPECT_EQ(readFile(store), settings);
}

TEST_F(UploadCommand, ExitStatusSaysHowTheRunEnded) {
    // A port with no listener, so connecting fails and the run ends with exit code 3.
    const QString closedPort = QString::number(FtpServerProcess::freePort("127.0.0.1"));
    struct Case {
        QStringList args;
        int exitCode;
    };
    // Exit code 0 means success; 2 means bad arguments (a name not in the folder, an unknown
    // option, no folder, a file given as the folder, port 0); 3 means no connection; 1 means the
    // run started but failed.
    const QList<Case> cases = {
        {{"--remote", "up", photos(), "a.jpg"}, 0},
        {{"--remote", "up", photos(), "nothere.jpg"}, 2},
        {{"--remote", "up", "--bogus", photos()}, 2},
        {{"--remote", "up"}, 2},
        {{"--remote", "up", m_local.filePath("password")}, 2},
        {{"--port", "0", photos()}, 2},
        {{"--port", closedPort, photos()}, 3},
        {{"--remote", "blocked/photos", photos()}, 1},
    };
    // "blocked" is a file, so the remote folder blocked/photos cannot be made and that case exits
    // with 1.
    ASSERT_TRUE(writeFile(m_root.filePath("blocked"), "a file in the way"));
    for (const Case& c : cases) {
        const BatchOutcome outcome = upload(connection() + QStringList{"--quiet"} + c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode)
            << c.args.join(' ').toStdString() << ": " << outcome.err.toStdString();
        // A failed run prints exactly one line on stderr and a successful one prints none.
        EXPECT_EQ(outcome.err.count('\n'), c.exitCode == 0 ? 0 : 1) << outcome.err.toStdString();
    }
}

}  // namespace
