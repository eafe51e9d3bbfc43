#include "mainwindowfixture.h"
#include "support/scopedenvironment.h"

#include <QProcess>
#include <QTextBrowser>

#include <gmock/gmock.h>

namespace {

class HelpCommand : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QDir(program.path()).mkpath("Manual");
        QFile::copy(QStringLiteral(VANTORIX_PROGRAM_DIR "/Manual/ZelvanoHelp.htm"), page());
        path.set("PATH", QFile::encodeName(bin.path()));
    }
    void TearDown() override {
        ShellOpen::setTestMode(true);
        MainWindowTest::TearDown();
    }
    QString page() const { return program.filePath("Manual/ZelvanoHelp.htm"); }
    // An xdg-open that notes what it was asked to open and ends with the given shell command.
    void installOpener(const QByteArray& end) {
        QFile script(bin.filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\necho \"$1\" > \"${0%/*}/asked\"\n" + end + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ShellOpen::setTestMode(false);
    }
    QByteArray asked() const {
        QFile file(bin.filePath("asked"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }
    // F1, and the opener's end.
    void pressF1(TfrmMain& w) {
        trigger(w, "acHelp");
        ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.findChild<QProcess*>("shellOpener"); }, 30000));
    }
    QTextBrowser* helpBrowser(TfrmMain& w) { return w.findChild<QTextBrowser*>("helpBrowser"); }

    QTemporaryDir bin;
    ScopedEnvironment path;
};

TEST_F(HelpCommand, ThePageShowsInTheProgramsWindowWhenTheDesktopCannotOpenIt) {
    struct Case {
        const char* what;
        QByteArray openerEnd;  // empty: no xdg-open, and the desktop refuses
        bool ownWindow;
    };
    const Case cases[] = {
        {"the opener finds a browser", "exit 0", false},
        {"the opener finds none", "exit 3", true},
        {"the opener is killed", "kill -KILL $$", true},
        {"no opener at all", "", true},
    };
    for (const Case& c : cases) {
        QFile::remove(bin.filePath("asked"));
        if (c.openerEnd.isEmpty()) {
            ShellOpen::setTestMode(true);
            ShellOpen::setTestRefusal(true);
        } else {
            installOpener(c.openerEnd);
        }
        auto w = open();
        pressF1(*w);
        QTextBrowser* browser = helpBrowser(*w);
        EXPECT_EQ(browser != nullptr, c.ownWindow) << c.what;
        if (browser) {
            EXPECT_EQ(browser->source(), QUrl::fromLocalFile(page())) << c.what;
            EXPECT_TRUE(browser->toPlainText().contains("Vantorix converts or prints")) << c.what;
            EXPECT_EQ(browser->window()->windowTitle(), "Vantorix Help") << c.what;
        }
        if (!c.openerEnd.isEmpty()) {
            EXPECT_EQ(asked(), QFile::encodeName(page())) << c.what;
        }
        EXPECT_TRUE(MessageBox::takeShownTexts().isEmpty()) << c.what;
    }
}

TEST_F(HelpCommand, AHelpWindowAlreadyOpenIsReused) {
    installOpener("exit 1");
    auto w = open();
    pressF1(*w);
    pressF1(*w);
    EXPECT_EQ(w->findChildren<QTextBrowser*>("helpBrowser").size(), 1);
}

TEST_F(HelpCommand, AMissingPageIsNamedAndNothingOpened) {
    installOpener("exit 0");
    QFile::remove(page());
    auto w = open();
    pressF1(*w);
    EXPECT_EQ(helpBrowser(*w), nullptr);
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_THAT(MessageBox::takeShownTexts(),
                ::testing::ElementsAre("The help page \"" + page() +
                                       "\" cannot be shown. No such file or directory"));
}

}  // namespace
