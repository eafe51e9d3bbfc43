/*
 * Runs the help command with PATH set to a temporary folder holding only a shell script named
 * xdg-open, which writes its first argument to a file beside it and then ends as the case says.
 * Each case pairs that ending with whether the help page is present, whether the program's own
 * help browser should appear, and the boxes expected. ShellOpen's test mode and refusal are set
 * only for the case with no runnable script. Test mode is switched back on at the end for the
 * tests that follow.
 */
#include "mainwindowfixture.h"
#include "support/scopedenvironment.h"

#include <QProcess>
#include <QTextBrowser>

#include <gmock/gmock.h>

namespace {

// F1 with an xdg-open on the PATH that notes what it was asked and ends as the case says, or with none
// and a desktop that refuses.
TEST_F(MainWindowTest, HelpShowsInTheProgramsWindowWhenTheDesktopCannotOpenIt) {
    QTemporaryDir bin;
    ScopedEnvironment environment;
    environment.set("PATH", QFile::encodeName(bin.path()));
    const QString page = program.filePath("Manual/ZelvanoHelp.htm");
    struct Case {
        QByteArray openerEnd;  // empty: no opener
        bool pagePresent;
        bool ownWindow;
        QStringList boxes;
    };
    const Case cases[] = {
        {"exit 0", true, false, {}},
        {"exit 3", true, true, {}},
        {"kill -KILL $$", true, true, {}},
        {"", true, true, {}},
        {"exit 0",
         false,
         false,
         {"The help page \"" + page + "\" cannot be shown. No such file or directory"}},
    };
    for (const Case& c : cases) {
        QFile::remove(bin.filePath("asked"));
        QFile::remove(page);
        if (c.pagePresent && QDir(program.path()).mkpath("Manual"))
            QFile::copy(QStringLiteral(VANTORIX_PROGRAM_DIR "/Manual/ZelvanoHelp.htm"), page);
        QFile opener(bin.filePath("xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
        opener.write("#!/bin/sh\necho \"$1\" > \"${0%/*}/asked\"\n" + c.openerEnd + "\n");
        opener.close();
        // Read-only, with no execute bit, the script cannot run; this is the case with no opener.
        opener.setPermissions(c.openerEnd.isEmpty() ? QFile::ReadOwner : QFile::ReadOwner | QFile::ExeOwner);
        ShellOpen::setTestMode(c.openerEnd.isEmpty());
        ShellOpen::setTestRefusal(c.openerEnd.isEmpty());

        auto w = open();
        trigger(*w, "acHelp");
        // The help command's opener runs as a child QProcess named shellOpener; waiting up to 30 s
        // for it to go makes its outcome known before the checks.
        ASSERT_TRUE(QTest::qWaitFor([&w] { return !w->findChild<QProcess*>("shellOpener"); }, 30000));
        const auto* browser = w->findChild<QTextBrowser*>("helpBrowser");
        ASSERT_EQ(browser != nullptr, c.ownWindow) << c.openerEnd.data();
        EXPECT_TRUE(!browser || browser->source() == QUrl::fromLocalFile(page));
        QFile asked(bin.filePath("asked"));
        // The script records the page only when it could run and the page existed; with the page
        // missing it is never called.
        EXPECT_EQ(asked.open(QIODevice::ReadOnly) ? asked.readAll() : QByteArray(),
                  c.openerEnd.isEmpty() || !c.pagePresent ? QByteArray() : QFile::encodeName(page) + '\n');
        // In the "exit 3" and kill cases no box is expected; only the program's own help window
        // appears.
        EXPECT_EQ(MessageBox::takeShownTexts(), c.boxes) << c.openerEnd.data();
    }
    ShellOpen::setTestMode(true);
}

}  // namespace
