#include "app/commandframe.h"
#include "support/qtprinters.h"

#include <QStringList>

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;

namespace {

// A frame whose parts write down that they ran; steps runs the command's steps.
struct RecordedFrame {
    QStringList ran;
    bool rows = true;
    std::function<void()> steps = [] {};

    void run() {
        runCommandFrame({
            [this] { return rows; },
            [this] { ran << "begin"; },
            [this] {
                ran << "steps";
                steps();
            },
            [this] { ran << "refresh"; },
            [this] { ran << "complete"; },
            [this] { ran << "end"; },
            [this](const QString& message) { ran << "error: " + message; },
        });
    }
};

TEST(CommandFrame, RunsInOrderAndDoesNothingWithoutRows) {
    RecordedFrame frame;
    frame.run();
    EXPECT_THAT(frame.ran, ElementsAre("begin", "steps", "refresh", "complete", "end"));

    RecordedFrame empty;
    empty.rows = false;
    empty.run();
    EXPECT_TRUE(empty.ran.isEmpty());
}

// A failing step: no refresh and no completion message; the window comes back, then the error shows.
TEST(CommandFrame, AFailingStepStillEndsTheWorkAndShowsItsMessage) {
    RecordedFrame frame;
    frame.steps = [] { throw std::runtime_error("Error setting path: \"/gone\""); };
    frame.run();
    EXPECT_THAT(frame.ran, ElementsAre("begin", "steps", "end", "error: Error setting path: \"/gone\""));
}

}  // namespace
