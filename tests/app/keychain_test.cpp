// FTP passwords in a real Secret Service: GNOME Keyring on a private session bus, started once for the
// run, reached through the keychain module of the program folder.
#include "../ftp/batchrun.h"
#include "../ftp/ftpserverprocess.h"
#include "../ftp/testfiles.h"
#include "app/ftppasswords.h"
#include "app/mainsettings.h"
#include "app/modulesecretstore.h"
#include "app/settingsstore.h"
#include "support/keyringsession.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kModule = VANTORIX_PROGRAM_DIR "/vantorix-keychain.so";
const QStringList kNames{"UpFTPPass", "UpFTPProxyPass", "DownFTPPass", "DownFTPProxyPass"};

class KeyringEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_session = std::make_unique<KeyringSession>();
        ASSERT_TRUE(m_session->isRunning()) << m_session->why().toStdString();
    }
    void TearDown() override { m_session.reset(); }

private:
    std::unique_ptr<KeyringSession> m_session;
};

const auto* const kKeyring = ::testing::AddGlobalTestEnvironment(new KeyringEnvironment);

// Every test starts with an empty keyring and a settings folder of its own.
class PasswordsInTheKeyring : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        for (const QString& name : kNames)
            ASSERT_TRUE(m_keyring.remove(name));
    }

    FtpPasswords passwords() const { return FtpPasswords(std::make_unique<ModuleSecretStore>(kModule)); }
    QString settingsFile() const { return m_config.filePath("Zelvano/Zelvano.conf"); }
    void writeSettings(const QByteArray& lines) const {
        ASSERT_TRUE(QDir().mkpath(m_config.filePath("Zelvano")));
        ASSERT_TRUE(writeFile(settingsFile(), "[Settings]\n" + lines));
    }
    MainSettings load(FtpPasswords& keeper) const {
        SettingsStore file;
        MainSettings s = readMainSettings(file, defaultMainSettings(QRect()));
        keeper.load(file, s);
        if (keeper.movedOut()) {
            EXPECT_TRUE(file.commit());
        }
        return s;
    }

    QTemporaryDir m_config;
    ModuleSecretStore m_keyring{kModule};
};

MainSettings withPasswords() {
    MainSettings s = defaultMainSettings(QRect());
    s.UploadConnection.Password = "up pass=;\"é";
    s.UploadConnection.ProxyPassword = "up proxy";
    s.DownloadConnection.Password = "down pass";
    s.DownloadConnection.ProxyPassword = "down proxy";
    return s;
}

QStringList passwordsOf(const MainSettings& s) {
    return {s.UploadConnection.Password, s.UploadConnection.ProxyPassword, s.DownloadConnection.Password,
            s.DownloadConnection.ProxyPassword};
}

// Saved passwords read back and stay out of the file; an emptied one leaves the keyring.
TEST_F(PasswordsInTheKeyring, SavedPasswordsReadBackAndStayOutOfTheFile) {
    const MainSettings saved = withPasswords();
    FtpPasswords keeper = passwords();
    SettingsStore file;
    writeMainSettings(file, saved);
    keeper.save(file, saved);
    ASSERT_TRUE(file.commit());

    const QByteArray text = readFile(settingsFile());
    EXPECT_TRUE(text.contains("UpFTPHost")) << "the other values stay in the file";
    for (const QString& name : kNames)
        EXPECT_FALSE(text.contains(name.toUtf8() + "=")) << text.toStdString();
    EXPECT_FALSE(text.contains("pass")) << text.toStdString();

    FtpPasswords next = passwords();
    const MainSettings loaded = load(next);
    EXPECT_EQ(passwordsOf(loaded), passwordsOf(saved));
    EXPECT_FALSE(next.movedOut());
    EXPECT_FALSE(keeper.takeFallbackNotice());
    EXPECT_FALSE(next.takeFallbackNotice());

    // An emptied password leaves the keyring; the others stay.
    MainSettings emptied = saved;
    emptied.DownloadConnection.Password.clear();
    SettingsStore again;
    keeper.save(again, emptied);
    ASSERT_TRUE(again.commit());
    EXPECT_EQ(m_keyring.read("DownFTPPass").answer, SecretStore::Answer::Absent);
    EXPECT_EQ(m_keyring.read("DownFTPProxyPass").secret, "down proxy");
}

// A password the file holds is the newer one: it takes the keyring's place and leaves the file, once.
TEST_F(PasswordsInTheKeyring, ClearTextFromAnOlderFileMovesIntoTheKeyring) {
    ASSERT_TRUE(m_keyring.write("UpFTPPass", "older"));
    ASSERT_TRUE(m_keyring.write("DownFTPPass", "kept"));
    writeSettings(
        "UpFTPHost=up.example\nUpFTPPass=from file\nDownFTPProxyPass=proxy from file\n"
        "UpFTPProxyPass=\n");

    FtpPasswords first = passwords();
    const MainSettings moved = load(first);
    EXPECT_TRUE(first.movedOut());
    const QByteArray text = readFile(settingsFile());
    EXPECT_FALSE(text.contains("Pass")) << text.toStdString();
    EXPECT_TRUE(text.contains("UpFTPHost=up.example")) << text.toStdString();

    FtpPasswords second = passwords();
    const MainSettings again = load(second);
    EXPECT_FALSE(second.movedOut());
    const QStringList expected{"from file", "", "kept", "proxy from file"};
    EXPECT_EQ(passwordsOf(moved), expected);
    EXPECT_EQ(passwordsOf(again), expected);
    EXPECT_EQ(m_keyring.read("UpFTPPass").secret, "from file");
}

// vantorix-batch takes the login's password from the keyring, unless --password-file gives one, even
// an empty one.
TEST_F(PasswordsInTheKeyring, TheBatchProgramLogsInWithTheKeyringsPasswordUnlessAFileGivesOne) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("photos"));
    ASSERT_TRUE(writeFile(root.filePath("photos/a.jpg"), "bytes"));
    FtpServerProcess server;
    ASSERT_TRUE(server.startPyftpdlib(root.path(), "loader", "pw")) << server.log().toStdString();
    ASSERT_TRUE(m_keyring.write("DownFTPPass", "pw"));
    writeSettings("DownFTPHost=127.0.0.1\nDownFTPPort=" + QByteArray::number(server.port()) +
                  "\nDownFTPUser=loader\nDownFTPPath=photos\n");
    ASSERT_TRUE(writeFile(m_config.filePath("wrong"), "not pw\n"));
    ASSERT_TRUE(writeFile(m_config.filePath("empty"), ""));

    const struct {
        QStringList options;
        int exitCode;
    } cases[] = {
        {{}, 0},
        {{"--password-file", m_config.filePath("wrong")}, 1},
        {{"--password-file", m_config.filePath("empty")}, 1},
    };
    for (const auto& c : cases) {
        const QString to = m_config.filePath("down" + c.options.join(' '));
        const BatchOutcome run =
            runBatch(QStringList{"download", "--quiet", "--to", to} + c.options, m_config.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.options.join(' ').toStdString() << run.err.toStdString();
        EXPECT_EQ(QFile::exists(to + "/a.jpg"), c.exitCode == 0);
    }
}

}  // namespace
