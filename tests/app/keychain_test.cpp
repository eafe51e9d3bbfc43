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
#include "support/scopedenvironment.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Path of the keychain module inside the program folder; every store these tests open for real,
// both the fixture's own and those of each FtpPasswords, loads this one file.
const QString kModule = VANTORIX_PROGRAM_DIR "/vantorix-keychain.so";
// The four entry names, in the same order as passwordsOf returns the fields: upload, upload proxy,
// download, download proxy. keyringValues and the index loop that fills the keyring rely on this
// order matching the expected lists.
const QStringList kNames{"UpFTPPass", "UpFTPProxyPass", "DownFTPPass", "DownFTPProxyPass"};

// One keyring session serves every test of the run; each test only empties the four entries in its
// own SetUp.
class KeyringEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_session = std::make_unique<KeyringSession>();
        // When the session did not start, why() is printed so the failure names its cause.
        ASSERT_TRUE(m_session->isRunning()) << m_session->why().toStdString();
    }
    void TearDown() override { m_session.reset(); }

private:
    std::unique_ptr<KeyringSession> m_session;
};

// Registering at namespace scope runs before main, so the session is set up ahead of the first
// test; gtest owns the pointer, and kKeyring exists only to hold the call's result.
const auto* const kKeyring = ::testing::AddGlobalTestEnvironment(new KeyringEnvironment);

// Every test starts with an empty keyring and a settings folder of its own.
class PasswordsInTheKeyring : public ::testing::Test {
protected:
    // Redirecting the user-scope settings path puts the settings file under m_config. The remove
    // loop then empties the keyring, and its assertion expects remove to succeed also for entries
    // that are already absent.
    void SetUp() override {
        ASSERT_TRUE(m_config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        for (const QString& name : kNames)
            ASSERT_TRUE(m_keyring.remove(name));
    }
    // writeMainSettings fills the store before keeper.save so the keeper acts on what was written;
    // the first test shows the result holds no password keys. Only commit writes the file.
    void save(FtpPasswords& keeper, const MainSettings& s) const {
        SettingsStore file;
        writeMainSettings(file, s);
        keeper.save(file, s);
        ASSERT_TRUE(file.commit());
    }

    // Each call builds a new FtpPasswords over its own store, so a second call stands for the next
    // run of the program.
    FtpPasswords passwords() const { return FtpPasswords(std::make_unique<ModuleSecretStore>(kModule)); }
    // A run where no store answers: the module it would load is missing.
    static FtpPasswords passwordsWithoutAStore() {
        return FtpPasswords(std::make_unique<ModuleSecretStore>("/nonexistent/vantorix-keychain.so"));
    }
    // The entry name is passed both as the name and as the third argument of write.
    bool put(const QString& name, const QString& secret) { return m_keyring.write(name, secret, name); }
    QStringList keyringValues() {
        QStringList values;
        for (const QString& name : kNames)
            values << m_keyring.read(name).secret;
        return values;
    }
    // The file that commit writes under the redirected path; the tests read it to see what left
    // the file.
    QString settingsFile() const { return m_config.filePath("Zelvano/Zelvano.conf"); }
    // Replaces the whole file with a [Settings] group holding only the given lines; with no lines
    // it holds just the header.
    void writeSettings(const QByteArray& lines) const {
        ASSERT_TRUE(QDir().mkpath(m_config.filePath("Zelvano")));
        ASSERT_TRUE(writeFile(settingsFile(), "[Settings]\n" + lines));
    }
    // Settings are read over the first-run defaults, then the keeper fills in the passwords. The
    // file is committed only when the keeper moved passwords out of it, so they leave the file;
    // otherwise it stays untouched. EXPECT is used because ASSERT needs a void function.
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
    // A store of its own, used to arrange and inspect entries apart from the FtpPasswords under
    // test.
    ModuleSecretStore m_keyring{kModule};
};

MainSettings withPasswords() {
    MainSettings s = defaultMainSettings(QRect());
    // Holds '=', ';', a double quote and a non-ASCII letter, which a settings file would have to
    // escape; the keyring must give them back unchanged.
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
    // keeper.save works on the same store as writeMainSettings, before commit writes it.
    keeper.save(file, saved);
    ASSERT_TRUE(file.commit());

    const QByteArray text = readFile(settingsFile());
    EXPECT_TRUE(text.contains("UpFTPHost")) << "the other values stay in the file";
    for (const QString& name : kNames)
        EXPECT_FALSE(text.contains(name.toUtf8() + "=")) << text.toStdString();
    // Only the two values "up pass…" and "down pass" contain lowercase "pass"; the key names carry
    // a capital "Pass", so this line finds password values only.
    EXPECT_FALSE(text.contains("pass")) << text.toStdString();

    FtpPasswords next = passwords();
    const MainSettings loaded = load(next);
    EXPECT_EQ(passwordsOf(loaded), passwordsOf(saved));
    // The file held no passwords, so nothing moved out and load committed nothing.
    EXPECT_FALSE(next.movedOut());
    // Neither keeper reached for the fallback, because the store answered.
    EXPECT_FALSE(keeper.takeFallbackNotice());
    EXPECT_FALSE(next.takeFallbackNotice());

    // An emptied password leaves the keyring; the others stay.
    MainSettings emptied = saved;
    emptied.DownloadConnection.Password.clear();
    SettingsStore again;
    keeper.save(again, emptied);
    ASSERT_TRUE(again.commit());
    // Saving an empty password removes its entry (Absent) instead of storing an empty secret.
    EXPECT_EQ(m_keyring.read("DownFTPPass").answer, SecretStore::Answer::Absent);
    EXPECT_EQ(m_keyring.read("DownFTPProxyPass").secret, "down proxy");
}

// A password the file holds is the newer one: it takes the keyring's place and leaves the file, once.
TEST_F(PasswordsInTheKeyring, ClearTextFromAnOlderFileMovesIntoTheKeyring) {
    ASSERT_TRUE(put("UpFTPPass", "older"));
    ASSERT_TRUE(put("DownFTPPass", "kept"));
    // The file holds newer upload and download proxy passwords, no download password, and an empty
    // upload proxy password whose keyring entry is already absent.
    writeSettings(
        "UpFTPHost=up.example\nUpFTPPass=from file\nDownFTPProxyPass=proxy from file\n"
        "UpFTPProxyPass=\n");

    FtpPasswords first = passwords();
    const MainSettings moved = load(first);
    // Moving happened, so load committed the file; the next line checks that even the empty
    // UpFTPProxyPass line is gone.
    EXPECT_TRUE(first.movedOut());
    const QByteArray text = readFile(settingsFile());
    EXPECT_FALSE(text.contains("Pass")) << text.toStdString();
    EXPECT_TRUE(text.contains("UpFTPHost=up.example")) << text.toStdString();

    FtpPasswords second = passwords();
    const MainSettings again = load(second);
    EXPECT_FALSE(second.movedOut());
    // "from file" overrides the keyring's "older", "kept" comes from the keyring because the file
    // had no DownFTPPass, and the empty upload proxy value stays empty.
    const QStringList expected{"from file", "", "kept", "proxy from file"};
    EXPECT_EQ(passwordsOf(moved), expected);
    EXPECT_EQ(passwordsOf(again), expected);
    EXPECT_EQ(m_keyring.read("UpFTPPass").secret, "from file");
}

// A run that reaches no store leaves the keyring's entries alone, also where an older run left the
// passwords empty in the file; what the user typed in that run reaches the keyring at the next run
// with it.
TEST_F(PasswordsInTheKeyring, ARunWithoutAStoreKeepsTheKeyringsPasswords) {
    const QStringList stored{"up", "up proxy", "down", "down proxy"};
    const struct {
        const char* what;
        QByteArray fileBefore;
        QString typedDownload;         // null: the field is left as loaded
        QByteArray olderBuildsSaving;  // the file as an older build saved it instead, when not empty
        QStringList expected;
    } cases[] = {
        {"nothing typed", "", QString(), "", stored},
        {"a password typed", "", "typed", "", {"up", "up proxy", "typed", "down proxy"}},
        {"typed over the file's",
         "DownFTPPass=older\n",
         "typed",
         "",
         {"up", "up proxy", "typed", "down proxy"}},
        {"emptied", "DownFTPPass=older\n", "", "", stored},
        {"empty values an older build saved", "", QString(),
         "UpFTPPass=\nUpFTPProxyPass=\nDownFTPPass=\nDownFTPProxyPass=\n", stored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Refilled for each case, because the previous case's second run may have changed an
        // entry.
        for (int i = 0; i < kNames.size(); ++i)
            ASSERT_TRUE(put(kNames[i], stored[i]));
        writeSettings(c.fileBefore);

        FtpPasswords storeless = passwordsWithoutAStore();
        MainSettings s = load(storeless);
        if (!c.typedDownload.isNull())
            s.DownloadConnection.Password = c.typedDownload;
        // With no store answering, the typed password can only go to the file, and the fallback
        // notice says so.
        save(storeless, s);
        EXPECT_TRUE(storeless.takeFallbackNotice());
        // Traced: a null or empty typedDownload (nothing typed, emptied, older build) gives
        // isEmpty true, so no line is expected; "typed" expects "DownFTPPass=".
        EXPECT_EQ(readFile(settingsFile()).contains("DownFTPPass="), !c.typedDownload.isEmpty());
        if (!c.olderBuildsSaving.isEmpty())
            writeSettings(c.olderBuildsSaving);

        FtpPasswords next = passwords();
        // The run with the store moves a typed password from the file into the keyring. The
        // "emptied" case still expects "down": an empty field from a storeless run removes
        // nothing.
        EXPECT_EQ(passwordsOf(load(next)), c.expected);
        EXPECT_EQ(keyringValues(), c.expected);
        const QByteArray text = readFile(settingsFile());
        for (const QString& name : kNames)
            EXPECT_FALSE(text.contains(name.toUtf8() + "=")) << text.toStdString();
    }
}

// The entries carry the attributes server and user, which secret-tool searches by, and a label that
// names the program and the password.
TEST_F(PasswordsInTheKeyring, EntriesAreFoundBySecretToolUnderTheirLabels) {
    FtpPasswords keeper = passwords();
    save(keeper, withPasswords());
    QProcess search;
    // --all lists every entry whose server attribute matches, not only the first.
    search.start("secret-tool", {"search", "--all", "server", "Zelvano"});
    ASSERT_TRUE(search.waitForFinished(10000)) << search.errorString().toStdString();
    // Both output streams are joined, so the checks do not depend on which one carries the
    // listing.
    const QString found = QString::fromUtf8(search.readAllStandardOutput() + search.readAllStandardError());
    for (const char* line : {"label = Vantorix: upload password", "label = Vantorix: upload proxy password",
                             "label = Vantorix: download password",
                             "label = Vantorix: download proxy password", "attribute.user = DownFTPPass"})
        EXPECT_TRUE(found.contains(QLatin1String(line))) << line << "\n" << found.toStdString();
}

// vantorix-batch takes the login's password from the keyring, unless --password-file gives one, even
// an empty one.
TEST_F(PasswordsInTheKeyring, TheBatchProgramLogsInWithTheKeyringsPasswordUnlessAFileGivesOne) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("photos"));
    ASSERT_TRUE(writeFile(root.filePath("photos/a.jpg"), "bytes"));
    FtpServerProcess server;
    // The server accepts the user "loader" with the password "pw" and serves the root, where
    // photos/a.jpg lies.
    ASSERT_TRUE(server.startPyftpdlib(root.path(), "loader", "pw")) << server.log().toStdString();
    // Only the keyring holds the right password; the settings name host, port, user and folder but
    // no password.
    ASSERT_TRUE(put("DownFTPPass", "pw"));
    writeSettings("DownFTPHost=127.0.0.1\nDownFTPPort=" + QByteArray::number(server.port()) +
                  "\nDownFTPUser=loader\nDownFTPPath=photos\n");
    ASSERT_TRUE(writeFile(m_config.filePath("wrong"), "not pw\n"));
    ASSERT_TRUE(writeFile(m_config.filePath("empty"), ""));

    const struct {
        QStringList options;
        bool keyringReached;
        int exitCode;
    } cases[] = {
        {{}, true, 0},
        {{"--password-file", m_config.filePath("wrong")}, true, 1},
        {{"--password-file", m_config.filePath("empty")}, true, 1},
        {{}, false, 1},
    };
    const QString silence = "no password: the desktop keyring did not answer; use --password-file";
    for (const auto& c : cases) {
        // Each case downloads into its own folder, named from its options and flag, so no case
        // finds the file an earlier case fetched.
        const QString to =
            m_config.filePath("down" + c.options.join(' ') + QString::number(c.keyringReached));
        // A new object is made for each case; only the last case points the session bus at a
        // socket path that does not exist.
        ScopedEnvironment environment;
        if (!c.keyringReached)
            environment.set("DBUS_SESSION_BUS_ADDRESS",
                            ("unix:path=" + m_config.filePath("no-bus")).toUtf8());
        const BatchOutcome run =
            runBatch(QStringList{"download", "--quiet", "--to", to} + c.options, m_config.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.options.join(' ').toStdString() << run.err.toStdString();
        // The picture arrives only in the case that exits 0.
        EXPECT_EQ(QFile::exists(to + "/a.jpg"), c.exitCode == 0);
        // The message appears only when the keyring could not be reached; a failed login with a
        // reachable keyring does not print it.
        EXPECT_EQ(run.err.contains(silence), !c.keyringReached) << run.err.toStdString();
    }
}

}  // namespace
