// A command that could not do some of its files says so when it completes.
#include "jobwindowfixture.h"
#include "widgets/modalrunner.h"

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

// No folder can be made below /proc, whoever runs the test: every save fails.
TEST_F(JobFailuresTest, FilesThatCouldNotBeSavedAreCountedAndTheLogOffered) {
    writeImages(3);
    writeSettings("MoveConverted=1\nMovePath=/proc/vantorix-nowhere\n");
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        auto w = open();
        MessageBox::takeShownTexts();
        nextWindowRunsToItsEnd();
        MessageBox::setNextAnswer(answer);
        trigger(*w, "acConvert");
        EXPECT_THAT(MessageBox::takeShownTexts(),
                    ElementsAre("Operation complete.\n\n3 file(s) could not be converted.\nOpen the log?"));
        const QList<QUrl> opened = ShellOpen::takeOpened();
        if (answer == QMessageBox::Yes)
            EXPECT_THAT(opened, ElementsAre(QUrl::fromLocalFile(program.filePath("progress.log"))));
        else
            EXPECT_THAT(opened, IsEmpty());
    }
}

}  // namespace
