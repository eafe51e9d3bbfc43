// FTP passwords where no secret store answers: they stay in the owner's settings file, as older builds
// kept them, and the program says so once.
#include "app/ftppasswords.h"
#include "app/mainsettings.h"
#include "app/modulesecretstore.h"
#include "app/settingsstore.h"
#include "support/scopedenvironment.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Without a session bus (and without a display to start one on) the keychain module finds no store;
// without the module there is none to ask.
const QString kModules[] = {VANTORIX_PROGRAM_DIR "/vantorix-keychain.so",
                            "/nonexistent/vantorix-keychain.so"};

class PasswordsWithoutAStore : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        m_environment.unset("DBUS_SESSION_BUS_ADDRESS");
        m_environment.unset("DISPLAY");
    }
    FtpPasswords passwords() const { return FtpPasswords(std::make_unique<ModuleSecretStore>(GetParam())); }
    QString settingsFile() const { return m_config.filePath("Zelvano/Zelvano.conf"); }

    QTemporaryDir m_config;
    ScopedEnvironment m_environment;
};

TEST_P(PasswordsWithoutAStore, StayInTheOwnersFileAndAreNoticedOnce) {
    MainSettings saved = defaultMainSettings(QRect());
    saved.DownloadConnection.Password = "down pass";
    saved.UploadConnection.ProxyPassword = "up proxy";
    FtpPasswords keeper = passwords();
    for (int save = 0; save < 2; ++save) {
        SettingsStore file;
        writeMainSettings(file, saved);
        keeper.save(file, saved);
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(keeper.takeFallbackNotice(), save == 0);
    }
    EXPECT_EQ(QFile::permissions(settingsFile()) & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
    QSettings text(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(text.value("Settings/DownFTPPass"), "down pass");
    EXPECT_EQ(text.value("Settings/UpFTPProxyPass"), "up proxy");

    FtpPasswords next = passwords();
    SettingsStore file;
    MainSettings loaded = readMainSettings(file, defaultMainSettings(QRect()));
    next.load(file, loaded);
    EXPECT_EQ(loaded.DownloadConnection.Password, "down pass");
    EXPECT_EQ(loaded.UploadConnection.ProxyPassword, "up proxy");
    EXPECT_FALSE(next.movedOut());
    EXPECT_TRUE(file.contains("DownFTPPass")) << "a password leaves the file only for a store";
    EXPECT_TRUE(next.takeFallbackNotice());
}

// The store's silence is told once, also before any password is typed; an empty password never goes
// into the file.
TEST_P(PasswordsWithoutAStore, AreNoticedOnceAlsoWithoutPasswords) {
    FtpPasswords keeper = passwords();
    SettingsStore file;
    MainSettings s = readMainSettings(file, defaultMainSettings(QRect()));
    keeper.load(file, s);
    EXPECT_TRUE(keeper.takeFallbackNotice());
    keeper.save(file, s);
    EXPECT_FALSE(keeper.takeFallbackNotice());
    EXPECT_FALSE(file.contains("DownFTPPass"));
}

INSTANTIATE_TEST_SUITE_P(NoBusAndNoModule, PasswordsWithoutAStore, ::testing::ValuesIn(kModules));

}  // namespace
