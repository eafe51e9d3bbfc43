#include "app/connectionfields.h"
#include "app/remotepath.h"
#include "support/qtprinters.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

TEST(ConnectionFields, PortTextsAreWholeDecimalNumbers) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"21", 21},
        {"0021", 21},
        {" 2121 ", 2121},
        {"-5", -5},
        {"+8", 8},
        {"", std::nullopt},
        {"2x1", std::nullopt},
        {"0x15", std::nullopt},
        {"+", std::nullopt},
        {"1 2", std::nullopt},
        {"99999999999", std::nullopt},
        {"\u0663", std::nullopt},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(integerFromText(QString::fromUtf8(c.text), &error), c.value) << c.text;
        EXPECT_EQ(error.isEmpty(), c.value.has_value()) << c.text;
    }
    QString error;
    integerFromText("2x1", &error);
    EXPECT_EQ(error, "'2x1' is not a valid integer value");
}

TEST(ConnectionFields, MapEveryFieldBothWays) {
    TFTPSettings stored;
    stored.LocalPath = "/home/demo/Downloaded";
    stored.RemotePath = "old/remote";
    const ConnectionFields typed{"ftp.example.com", "demo", "pw",   "0212",   "proxy.example.com",
                                 "puser",           "ppw",  "8021", "in/box", true};
    const std::optional<TFTPSettings> upload = typed.applyTo(stored, &TFTPSettings::RemotePath, nullptr);
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->Host, "ftp.example.com");
    EXPECT_EQ(upload->User, "demo");
    EXPECT_EQ(upload->Password, "pw");
    EXPECT_EQ(upload->Port, 212);
    EXPECT_EQ(upload->ProxyHost, "proxy.example.com");
    EXPECT_EQ(upload->ProxyUser, "puser");
    EXPECT_EQ(upload->ProxyPassword, "ppw");
    EXPECT_EQ(upload->ProxyPort, 8021);
    EXPECT_EQ(upload->RemotePath, "in/box");
    EXPECT_EQ(upload->LocalPath, "/home/demo/Downloaded");
    EXPECT_TRUE(upload->OverwriteOld);

    const std::optional<TFTPSettings> download = typed.applyTo(stored, &TFTPSettings::LocalPath, nullptr);
    ASSERT_TRUE(download);
    EXPECT_EQ(download->LocalPath, "in/box");
    EXPECT_EQ(download->RemotePath, "old/remote");

    ConnectionFields shown = ConnectionFields::from(*upload, &TFTPSettings::RemotePath);
    EXPECT_EQ(shown.Port, "212");  // shown again without the zeros
    shown.Port = typed.Port;
    EXPECT_EQ(std::tie(shown.Host, shown.Login, shown.Password, shown.Port, shown.ProxyHost, shown.ProxyLogin,
                       shown.ProxyPassword, shown.ProxyPort, shown.Path, shown.OverwriteOld),
              std::tie(typed.Host, typed.Login, typed.Password, typed.Port, typed.ProxyHost, typed.ProxyLogin,
                       typed.ProxyPassword, typed.ProxyPort, typed.Path, typed.OverwriteOld));
}

TEST(ConnectionFields, ABadPortTextWritesNothing) {
    ConnectionFields typed = ConnectionFields::from(TFTPSettings(), &TFTPSettings::RemotePath);
    typed.Host = "elsewhere";
    typed.ProxyPort = "80a";
    QString error;
    EXPECT_FALSE(typed.applyTo(TFTPSettings(), &TFTPSettings::RemotePath, &error));
    EXPECT_EQ(error, "'80a' is not a valid integer value");
}

TEST(ConnectionFields, DigitOnlyPortBoxesTakeDigitsAndBackspace) {
    for (const char* key : {"0", "7", "9", "\b", "", "\t", "\x1b", "\x16"})
        EXPECT_TRUE(isPortKey(QString::fromLatin1(key))) << int(key[0]);
    for (const char* key : {"a", " ", "-", "+", ".", "\u0663", "\u00e9"})
        EXPECT_FALSE(isPortKey(QString::fromUtf8(key))) << key;
}

TEST(RemotePath, UpScansForASlashFromTheSecondToLastCharacter) {
    const struct {
        const char* path;
        const char* parent;
    } cases[] = {{"", ""},      {"a", ""}, {"a/b", "a"},   {"a/b/c", "a/b"},
                 {"a/b/", "a"}, {"/", ""}, {"a//b", "a/"}, {"/a", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(parentRemotePath(QLatin1String(c.path)), QLatin1String(c.parent)) << c.path;
    EXPECT_EQ(childRemotePath("", "a"), "a");
    EXPECT_EQ(childRemotePath("a/b", "c"), "a/b/c");
}

TEST(RemotePath, SubfoldersAreDirectoriesWithNamesThatStayOneFolderDown) {
    QList<TFTPListEntry> entries;
    const std::pair<const char*, TFTPEntryKind> listed[] = {
        {".", TFTPEntryKind::Directory},     {"..", TFTPEntryKind::Directory},
        {"zeta", TFTPEntryKind::Directory},  {"file.png", TFTPEntryKind::File},
        {"link", TFTPEntryKind::Link},       {"a/b", TFTPEntryKind::Directory},
        {"Alpha", TFTPEntryKind::Directory}, {"", TFTPEntryKind::Directory}};
    for (const auto& [name, kind] : listed) {
        TFTPListEntry entry;
        entry.Name = QString::fromLatin1(name);
        entry.Kind = kind;
        entries << entry;
    }
    EXPECT_THAT(remoteSubfolderNames(entries), ElementsAre("zeta", "Alpha"));
}

}  // namespace
