/*
 * Checks the round trip of the main settings through SettingsStore. readMainSettings and
 * writeMainSettings map MainSettings to named text values in an INI-style file, and FtpPasswords
 * loads and saves the FTP passwords through the same store. Each test redirects QSettings and the
 * program folder into a temporary folder. It then either saves and reloads settings, or writes the
 * file by hand to see how odd texts read. A load collects the keys the store could not read as
 * plain text.
 */
#include "app/settingsstore.h"
#include "app/ftppasswords.h"
#include "app/mainsettings.h"
#include "app/modulesecretstore.h"
#include "core/programfolder.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

// Every test gets its own config folder: the user's real settings are never touched.
class Store : public ::testing::Test {
protected:
    // QSettings user-scope files and the program folder both point into the temporary folder, so
    // the defaults that depend on the program folder land there too; the QRect is the default
    // window bounds.
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        ASSERT_TRUE(QDir().mkpath(config.filePath("program")));
        overrideProgramFolder(config.filePath("program"));
        defaults = defaultMainSettings(QRect(239, 239, 955, 704));
    }
    // An empty path undoes the override set in SetUp.
    void TearDown() override { overrideProgramFolder({}); }

    QString file() const { return config.filePath("Zelvano/Zelvano.conf"); }
    // The group header is added here; each line passed in must end with a newline.
    void writeFile(const QByteArray& lines) {
        QDir().mkpath(config.filePath("Zelvano"));
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\n" + lines);
    }
    // A missing or unreadable file reads as empty text.
    QByteArray fileText() {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A fresh store on each load reads the file as it is on disk; the passwords are read after the
    // other settings, into the same object, and the store's failures are kept for the test.
    MainSettings load() {
        SettingsStore store;
        MainSettings s = readMainSettings(store, defaults);
        passwords.load(store, s);
        failures = store.failures();
        return s;
    }
    // Names in keep are left untouched by both writers, and a commit that fails fails the test.
    void save(const MainSettings& s, const QSet<QString>& keep = {}) {
        SettingsStore store;
        writeMainSettings(store, s, keep);
        passwords.save(store, s, keep);
        ASSERT_TRUE(store.commit());
    }

    QTemporaryDir config;
    MainSettings defaults;
    QStringList failures;
    // No keychain module in this program folder: the passwords stay in the file.
    FtpPasswords passwords{std::make_unique<ModuleSecretStore>()};
};

// Every value set away from its default, so that a value that is not saved or not read shows.
MainSettings changedSettings() {
    MainSettings s;
    s.ItemSource = 1;
    s.CurrSetupPanel = 2;
    s.WindowBounds = QRect(-20, 30, 800, 600);
    // A comma in a path must come back as one text, not as a list.
    s.WorkPath = "/tmp/a, b";
    s.ViewMode = 3;
    s.SortBy = 2;
    s.FolderPlace = 1;
    s.MoveConverted = true;
    s.MovePath = "/srv/out";
    s.FullListMode = s.IncludeSubfolder = s.HideZelvano = true;
    s.DirTreeWidth = 300;
    s.ImageConvertFormat = 12;
    s.SaveToTiff = true;
    s.ImageAsItIs = false;
    s.WidthUnits = 2;
    s.ImageWidth = "22.86";
    // A text beginning with @ must come back unchanged.
    s.ImageHeight = "@odd text";
    s.ViewLog = s.IPRReduceImage = s.IPRFitImage = s.IPRRotateImage = true;
    s.IPRLeaveBorders = s.IPRCenterHorisontally = s.IPRCenterVertically = true;
    // A password holding = and ; must survive the file.
    s.UploadConnection = {"up.example", "ann", "p=ss;", 2121, "proxy", "pu", "pp", 8021, "/in", true, {}};
    s.UploadFiles = true;
    s.DownloadConnection = {"down.example", "bob", "secret", 21000, "px", "u2", "p2", 3128, {}, true, {}};
    s.FTPPath = "/pub";
    s.DownSavePath = "/home/bob/dl";
    s.DownOnlyRunFiles = true;
    s.UploadConnection.DataMode = TFTPDataMode::Passive;
    s.UploadConnection.Tls = true;
    s.DownloadConnection.DataMode = TFTPDataMode::Active;
    // Two fingerprints for one host and one for an IPv6 address, each 64 characters, all to be
    // kept through a save.
    s.TrustedCertificates.trust("up.example", QString(64, 'A'));
    s.TrustedCertificates.trust("up.example", QString(32, 'b') + QString(32, '0'));
    s.TrustedCertificates.trust("2001:db8::1", QString(64, 'c'));
    return s;
}

// Fields are compared in groups with std::tie, so a failure prints the whole group;
// MultiBitmapSaving is left out because it is never read back.
void expectSameSettings(const MainSettings& a, const MainSettings& b) {
    EXPECT_EQ(a.ItemSource, b.ItemSource);
    EXPECT_EQ(a.CurrSetupPanel, b.CurrSetupPanel);
    EXPECT_EQ(a.WindowMaximized, b.WindowMaximized);
    EXPECT_EQ(a.WindowBounds, b.WindowBounds);
    EXPECT_EQ(a.WorkPath, b.WorkPath);
    EXPECT_EQ(
        std::tie(a.ViewMode, a.SortBy, a.FolderPlace, a.DirTreeWidth, a.ImageConvertFormat, a.WidthUnits),
        std::tie(b.ViewMode, b.SortBy, b.FolderPlace, b.DirTreeWidth, b.ImageConvertFormat, b.WidthUnits));
    EXPECT_EQ(std::tie(a.MoveConverted, a.FullListMode, a.IncludeSubfolder, a.HideZelvano, a.SaveToTiff,
                       a.ImageAsItIs, a.ViewLog, a.UploadFiles),
              std::tie(b.MoveConverted, b.FullListMode, b.IncludeSubfolder, b.HideZelvano, b.SaveToTiff,
                       b.ImageAsItIs, b.ViewLog, b.UploadFiles));
    EXPECT_EQ(std::tie(a.IPRReduceImage, a.IPRFitImage, a.IPRRotateImage, a.IPRLeaveBorders,
                       a.IPRCenterHorisontally, a.IPRCenterVertically),
              std::tie(b.IPRReduceImage, b.IPRFitImage, b.IPRRotateImage, b.IPRLeaveBorders,
                       b.IPRCenterHorisontally, b.IPRCenterVertically));
    EXPECT_EQ(std::tie(a.MovePath, a.ImageWidth, a.ImageHeight, a.FTPPath, a.DownSavePath),
              std::tie(b.MovePath, b.ImageWidth, b.ImageHeight, b.FTPPath, b.DownSavePath));
    for (auto [x, y] : {std::pair{&a.UploadConnection, &b.UploadConnection},
                        std::pair{&a.DownloadConnection, &b.DownloadConnection}}) {
        EXPECT_EQ(std::tie(x->Host, x->User, x->Password, x->ProxyHost, x->ProxyUser, x->ProxyPassword),
                  std::tie(y->Host, y->User, y->Password, y->ProxyHost, y->ProxyUser, y->ProxyPassword));
        EXPECT_EQ(std::tie(x->Port, x->ProxyPort, x->OverwriteOld, x->DataMode, x->Tls),
                  std::tie(y->Port, y->ProxyPort, y->OverwriteOld, y->DataMode, y->Tls));
    }
    EXPECT_EQ(a.UploadConnection.RemotePath, b.UploadConnection.RemotePath);
    EXPECT_EQ(a.DownOnlyRunFiles, b.DownOnlyRunFiles);
    EXPECT_EQ(a.TrustedCertificates.toText(), b.TrustedCertificates.toText());
}

TEST_F(Store, AFirstRunReadsTheDefaults) {
    const MainSettings s = load();
    expectSameSettings(s, defaults);
    // The default folders sit in the program folder set up in SetUp.
    EXPECT_EQ(s.MovePath, config.filePath("program/Converted"));
    EXPECT_EQ(s.DownSavePath, config.filePath("program/Downloaded"));
    EXPECT_EQ(s.UploadConnection.Host, "127.0.0.1");
    EXPECT_EQ(s.DownloadConnection.Port, 21);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(Store, EveryValueSurvivesASaveAndALoad) {
    const MainSettings changed = changedSettings();
    save(changed);
    expectSameSettings(load(), changed);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(Store, ValuesAreTextsUnderTheirNamesAndTheFileIsTheOwnersAlone) {
    save(changedSettings());
    const QByteArray text = fileText();
    // Keys are written under the names shown, DownOwerOldFiles included; the data mode is written
    // as 1 for Passive and 2 for Active.
    for (const char* line : {"ItemSource=1", "WindowLeft=-20", "HideZelvano=1", "ViewLog=1", "ImageAsItIs=0",
                             "IPRCenterHorisontally=1", "DownOwerOldFiles=1", "UpFTPPort=2121",
                             "DownFTPPath=/pub", "MultiBitmapSaving=0", "CurrSetupPanel=2", "UpFTPPassive=1",
                             "DownFTPPassive=2", "UpFTPTls=1", "DownFTPTls=0", "DownOnlyRunFiles=1"})
        EXPECT_TRUE(text.contains(line)) << line;
    // Only the owner may read or write the file.
    EXPECT_EQ(QFile::permissions(file()),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(Store, BadTextsReadAsDefaults) {
    // None of these plain but bad texts counts as a failure; each reads either as its default or,
    // where it is a number that fits, as that number.
    writeFile("UpFTPPort=abc\nFullListMode=2\nIncludeSubfolder=yes\nSortBy=99999999999\nViewMode=-1\n");
    const MainSettings s = load();
    EXPECT_EQ(s.UploadConnection.Port, 21);
    EXPECT_TRUE(s.FullListMode);       // any number but 0
    EXPECT_FALSE(s.IncludeSubfolder);  // no number: the default
    EXPECT_EQ(s.SortBy, 0);            // beyond 32 bits
    EXPECT_EQ(s.ViewMode, -1);         // a number, kept as it is
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(Store, UnknownDataModesAndUnreadableTrustedCertificatesReadAsDefaults) {
    // Data modes 7 and -1 are unknown and read as Automatic, and Tls 2 reads as true. The quoted
    // certificate list holds four comma-separated entries: one without a fingerprint, one not hex,
    // one of 64 characters and one of 63. Only the third, h2, is kept.
    writeFile("UpFTPPassive=7\nDownFTPPassive=-1\nUpFTPTls=2\nFTPTrustedCertificates=\"lonely,h1 nothex,h2 " +
              QByteArray(64, 'a') + ",h3 " + QByteArray(63, 'a') + "\"\n");
    const MainSettings s = load();
    EXPECT_EQ(s.UploadConnection.DataMode, TFTPDataMode::Automatic);
    EXPECT_EQ(s.DownloadConnection.DataMode, TFTPDataMode::Automatic);
    EXPECT_TRUE(s.UploadConnection.Tls);
    EXPECT_EQ(s.TrustedCertificates.toText(), "h2 " + QString(64, 'a'));
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(Store, AValueThatIsNoPlainTextIsAFailureAndReadsAsDefault) {
    // "1, 2" reads as a list and the @Variant text as a stored value, not text, so both keys are
    // failures and fall back to their defaults while SortBy is still read.
    writeFile("ViewMode=1, 2\nSortBy=2\nUpFTPHost=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n");
    const MainSettings s = load();
    EXPECT_THAT(failures, ::testing::ElementsAre("ViewMode", "UpFTPHost"));
    EXPECT_EQ(s.ViewMode, 0);
    EXPECT_EQ(s.SortBy, 2);  // the rest is read
    EXPECT_EQ(s.UploadConnection.Host, "127.0.0.1");
}

TEST_F(Store, AFileThatCannotBeReadIsReportedAndCannotBeCommitted) {
    // With a folder at the file's path, the store reports itself unreadable and refuses to commit
    // even after a value is set.
    ASSERT_TRUE(QDir().mkpath(file()));  // a folder where the file belongs
    SettingsStore store;
    EXPECT_FALSE(store.isReadable());
    store.setInteger("ViewMode", 2);
    EXPECT_FALSE(store.commit());
}

TEST_F(Store, KeptNamesAreNotWrittenOver) {
    writeFile("ViewMode=1, 2\n");
    // ViewMode is kept, so its unreadable text stays while the other values, SortBy=0 among them,
    // are written.
    save(defaults, {"ViewMode"});
    EXPECT_TRUE(fileText().contains("ViewMode=1, 2"));
    EXPECT_TRUE(fileText().contains("SortBy=0"));
}

TEST_F(Store, SaveToTiffIsReadOnlyForTheTiffFormat) {
    // SaveToTiff is read only when ImageConvertFormat is 12; with format 3 it reads false although
    // the file says 1.
    writeFile("ImageConvertFormat=12\nSaveToTiff=1\nMultiBitmapSaving=1\n");
    EXPECT_TRUE(load().SaveToTiff);
    EXPECT_EQ(load().MultiBitmapSaving, 0);  // written for the conversion, never read back
    writeFile("ImageConvertFormat=3\nSaveToTiff=1\n");
    EXPECT_FALSE(load().SaveToTiff);
}

TEST_F(Store, AMaximizedWindowKeepsTheBoundsOfTheLastNormalClose) {
    MainSettings normal = defaults;
    normal.WindowBounds = QRect(10, 20, 700, 500);
    save(normal);
    MainSettings maximized = normal;
    maximized.WindowMaximized = true;
    maximized.WindowBounds = QRect(0, 0, 1920, 1080);
    // This second save is maximized: the file records the state but keeps the width 700 from the
    // normal close, and a maximized load leaves the bounds at their defaults.
    save(maximized);
    EXPECT_TRUE(fileText().contains("WindowState=1"));
    EXPECT_TRUE(fileText().contains("WindowWidth=700"));
    const MainSettings loaded = load();
    EXPECT_TRUE(loaded.WindowMaximized);
    EXPECT_EQ(loaded.WindowBounds, defaults.WindowBounds);  // not read while maximized
}

TEST_F(Store, OnlyPanelsZeroToTwoAreWritten) {
    MainSettings s = defaults;
    s.CurrSetupPanel = 2;
    save(s);
    // 7 lies outside 0 to 2 and is not written, so the 2 saved before is what loads.
    s.CurrSetupPanel = 7;
    save(s);
    EXPECT_EQ(load().CurrSetupPanel, 2);
}

}  // namespace
