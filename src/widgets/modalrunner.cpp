/*
 * Runs dialogs modally. In test mode each dialog goes to the oldest queued handler instead of a
 * modal loop, in the order the dialogs are run.
 */
#include "widgets/modalrunner.h"

#include <QDialog>

#include <deque>

namespace {

struct TestState {
    bool on = false;
    std::deque<ModalRunner::Handler> handlers;
    int runs = 0;
};

TestState& testState() {
    static TestState state;
    return state;
}

}  // namespace

int ModalRunner::exec(QDialog& dialog) {
    TestState& state = testState();
    if (!state.on)
        return dialog.exec();
    ++state.runs;
    // Presetting Rejected means a dialog with no handler, or one its handler never accepts,
    // returns Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!state.handlers.empty()) {
        // The handler is taken off the queue before it runs, so a dialog it opens through exec
        // gets the next handler.
        const Handler handler = std::move(state.handlers.front());
        state.handlers.pop_front();
        handler(dialog);
    }
    dialog.hide();
    return dialog.result();
}

void ModalRunner::setTestMode(bool on) {
    testState().on = on;
}

void ModalRunner::setNextHandler(Handler handler) {
    testState().handlers.push_back(std::move(handler));
}

int ModalRunner::discardHandlers() {
    const int left = int(testState().handlers.size());
    testState().handlers.clear();
    return left;
}

int ModalRunner::runCount() {
    return testState().runs;
}
