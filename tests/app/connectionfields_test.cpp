/*
 * Checks how connection fields turn typed text into numbers and how remote folder paths are
 * derived and listed. integerFromText parses a decimal integer and fills an error text when it
 * cannot, and portFromText builds on it by adding a 1 to 65535 range check with its own message.
 * isPortKey decides which keystrokes a digit-only port box lets through. The remote path helpers
 * derive parent, child and login-relative paths and choose which listed entries count as
 * subfolders. Each test walks a table of cases and streams the input into the failure message, so
 * a failing row names itself.
 */
#include "app/connectionfields.h"
#include "app/remotepath.h"
#include "support/qtprinters.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Leading zeros, a sign and blanks around the number are accepted. Hex, blanks inside the number,
// a lone sign, a value too large for int and a non-ASCII character all give nullopt.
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
        // The error text is empty exactly when a value comes back, so callers can test either one.
        EXPECT_EQ(error.isEmpty(), c.value.has_value()) << c.text;
    }
    // Pins the exact wording of the message for text that is not a number.
    QString error;
    integerFromText("2x1", &error);
    EXPECT_EQ(error, "'2x1' is not a valid integer value");
}

// Text that does not parse gets the integer message. A number that parses but lies outside
// 1..65535, negatives included, gets the port-range message. A valid port leaves the error empty.
TEST(ConnectionFields, PortsRunFromOneTo65535) {
    const struct {
        const char* text;
        std::optional<int> port;
        const char* error;
    } cases[] = {
        {"1", 1, ""},
        {"65535", 65535, ""},
        {"0", std::nullopt, "'0' is not a valid port number (1 to 65535)"},
        {"65536", std::nullopt, "'65536' is not a valid port number (1 to 65535)"},
        {"-21", std::nullopt, "'-21' is not a valid port number (1 to 65535)"},
        {"x", std::nullopt, "'x' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(portFromText(QString::fromUtf8(c.text), &error), c.port) << c.text;
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.text;
    }
}

// Digits pass, and so do backspace, the empty text of a non-character key, and the other listed
// control characters. The message prints the first code as a number because these keys do not
// print. Letters, blanks, signs, a dot and non-ASCII characters are refused.
TEST(ConnectionFields, DigitOnlyPortBoxesTakeDigitsAndBackspace) {
    for (const char* key : {"0", "7", "9", "\b", "", "\t", "\x1b", "\x16"})
        EXPECT_TRUE(isPortKey(QString::fromLatin1(key))) << int(key[0]);
    for (const char* key : {"a", " ", "-", "+", ".", "\u0663", "\u00e9"})
        EXPECT_FALSE(isPortKey(QString::fromUtf8(key))) << key;
}

// The backward scan starts one before the end, so a trailing slash is skipped: "a/b/" gives "a".
// Everything before the slash that is found comes back, so "/a" gives "" rather than "/", and
// "a//b" gives "a/". Without a slash the result is empty.
TEST(RemotePath, UpScansForASlashFromTheSecondToLastCharacter) {
    const struct {
        const char* path;
        const char* parent;
    } cases[] = {{"", ""},      {"a", ""}, {"a/b", "a"},   {"a/b/c", "a/b"},
                 {"a/b/", "a"}, {"/", ""}, {"a//b", "a/"}, {"/a", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(parentRemotePath(QLatin1String(c.path)), QLatin1String(c.parent)) << c.path;
}

// A slash is added only between a non-empty path and the name, and only when the path does not
// already end in one: "" gives "a", "x/" gives "x/a". Blanks and digits in the name pass through
// unchanged.
TEST(RemotePath, AFolderNameIsJoinedOnWithOneSlash) {
    const struct {
        const char* path;
        const char* child;
    } cases[] = {{"", "a"}, {"a/b", "a/b/a"}, {"/", "/a"}, {"/x", "/x/a"}, {"x/", "x/a"}};
    for (const auto& c : cases)
        EXPECT_EQ(childRemotePath(QLatin1String(c.path), "a"), QLatin1String(c.child)) << c.path;
    EXPECT_EQ(childRemotePath("/", "Holiday 2023"), "/Holiday 2023");
}

// A path typed for the path bar is reached in one CWD from wherever the server is.
TEST(RemotePath, APathFromTheLoginFolderIsAbsolute) {
    // A relative path joins the login folder with exactly one slash, and an absolute path replaces
    // it. An empty path leaves the login folder itself.
    const char* cases[][3] = {{"/", "a b/c", "/a b/c"},
                              {"/home/ann", "a", "/home/ann/a"},
                              {"/home/ann/", "a", "/home/ann/a"},
                              {"/home/ann", "", "/home/ann"},
                              {"/home/ann", "/pub", "/pub"}};
    for (const auto& [login, path, cwd] : cases)
        EXPECT_EQ(remotePathFromLogin(QLatin1String(login), QLatin1String(path)), QLatin1String(cwd)) << path;
}

// Only directories count, and ".", "..", an empty name and a name containing a slash are dropped,
// as are files and links. The listing order is kept, not sorted, so "zeta" comes before "Alpha".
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
