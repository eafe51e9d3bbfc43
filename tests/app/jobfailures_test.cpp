// A command that could not do some of its files says so when it completes.
#include "jobwindowfixture.h"
#include "support/scopedenvironment.h"
#include "widgets/modalrunner.h"

#include <QPlainTextEdit>
#include <QProcess>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class JobFailuresTest : public JobWindowTest {
protected:
    static void nextWindowRunsToItsEnd() {
        ModalRunner::setNextHandler([](QDialog& dialog) { runUntilClosed(dialog); });
    }
};

// No folder can be made below /proc, whoever runs the test: every save fails, and the box names the
// first with its cause. The log offered opens on the desktop, or, where the desktop has no program
// for it, in a window of the program's own, at its end.
TEST_F(JobFailuresTest, FilesThatCouldNotBeSavedAreCountedAndTheLogOffered) {
    writeImages(3);
    writeSettings("MoveConverted=1\nMovePath=/proc/vantorix-nowhere\n");
    QTemporaryDir bin;
    ScopedEnvironment environment;
    ASSERT_TRUE(environment.useFailingOpener(bin.path()));
    const struct {
        QMessageBox::StandardButton answer;
        bool desktopOpens;
    } cases[] = {{QMessageBox::No, true}, {QMessageBox::Yes, true}, {QMessageBox::Yes, false}};
    for (const auto& c : cases) {
        ShellOpen::setTestMode(c.desktopOpens);
        auto w = open();
        MessageBox::takeShownTexts();
        nextWindowRunsToItsEnd();
        MessageBox::setNextAnswer(c.answer);
        trigger(*w, "acConvert");
        const QStringList shown = MessageBox::takeShownTexts();
        EXPECT_THAT(
            shown,
            ElementsAre("Operation complete.\n\n3 file(s) could not be converted.\nThe first image not "
                        "saved: /proc/vantorix-nowhere/photo-001.BMP: No such file or directory\n"
                        "Open the log?"))
            << shown.join('|').toStdString();
        const QString log = program.filePath("progress.log");
        if (c.answer == QMessageBox::Yes && c.desktopOpens)
            EXPECT_THAT(ShellOpen::takeOpened(), ElementsAre(QUrl::fromLocalFile(log)));
        else
            EXPECT_THAT(ShellOpen::takeOpened(), IsEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&w] { return !w->findChild<QProcess*>("shellOpener"); }, 30000));
        auto* text = w->findChild<QPlainTextEdit*>("logText");
        ASSERT_EQ(text != nullptr, !c.desktopOpens);
        if (!text)
            continue;
        EXPECT_EQ(text->window()->windowTitle(), "progress.log");
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_EQ(text->toPlainText().split('\n'), logLines("progress.log"));
        EXPECT_TRUE(text->textCursor().atEnd());
    }
    ShellOpen::setTestMode(true);
}

}  // namespace
