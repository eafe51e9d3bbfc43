/*
 * Checks choosePlaces. The program folder holds both the log and the defaults while it is
 * writable. Otherwise the log goes to a program-named folder under an absolute XDG_STATE_HOME, or
 * else under home's .local/state. The defaults go to the pictures folder, or else to home. Every
 * folder comes back with a trailing slash.
 */
#include "core/writableplaces.h"

#include <gtest/gtest.h>

namespace {

TEST(WritablePlaces, ProgramFolderWhileWritableElseTheUsersOwnPlaces) {
    struct Case {
        const char* what;
        bool writable;
        const char* stateHome;
        const char* pictures;
        const char* logFolder;
        const char* defaultsFolder;
    };
    const Case cases[] = {
        {"build tree", true, "/tmp/state", "/home/ann/Pictures", "/opt/v/", "/opt/v/"},
        {"installed, no XDG_STATE_HOME", false, "", "/home/ann/Pictures", "/home/ann/.local/state/Zelvano/",
         "/home/ann/Pictures/"},
        {"installed, XDG_STATE_HOME set", false, "/var/tmp/st/", "/home/ann/Bilder", "/var/tmp/st/Zelvano/",
         "/home/ann/Bilder/"},
        {"relative XDG_STATE_HOME is passed over", false, "state", "/home/ann/Pictures",
         "/home/ann/.local/state/Zelvano/", "/home/ann/Pictures/"},
        {"no pictures folder", false, "", "", "/home/ann/.local/state/Zelvano/", "/home/ann/"},
    };
    for (const Case& c : cases) {
        // Program folder and home are the same in every case, so only writability, state home and
        // pictures decide the outcome.
        PlaceFacts facts;
        facts.programFolder = QStringLiteral("/opt/v/");
        facts.programFolderWritable = c.writable;
        facts.stateHome = QString::fromUtf8(c.stateHome);
        facts.home = QStringLiteral("/home/ann");
        facts.pictures = QString::fromUtf8(c.pictures);
        const WritablePlaces places = choosePlaces(facts);
        EXPECT_EQ(places.logFolder, QString::fromUtf8(c.logFolder)) << c.what;
        EXPECT_EQ(places.defaultsFolder, QString::fromUtf8(c.defaultsFolder)) << c.what;
    }
}

}  // namespace
