/*
 * Shows message boxes, or in test mode answers them from a queue. All calls share one
 * function-local state: show records each text and pops the oldest queued answer, falling back to
 * the default button when the queue is empty, while the setters fill the queue and takeShownTexts
 * reads and empties the record.
 */
#include "widgets/messagebox.h"

#include <deque>
#include <utility>

namespace {

struct TestState {
    bool on = false;
    std::deque<QMessageBox::StandardButton> answers;
    QStringList shown;
};

TestState& testState() {
    static TestState state;
    return state;
}

}  // namespace

QMessageBox::StandardButton MessageBox::show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                             const QString& text, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) {
    TestState& state = testState();
    // In test mode icon, title, buttons and parent are ignored, and a queued answer is returned
    // even if it is not among buttons.
    if (state.on) {
        state.shown << text;
        if (state.answers.empty())
            return defaultButton;
        const QMessageBox::StandardButton answer = state.answers.front();
        state.answers.pop_front();
        return answer;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // Paths and causes in a box can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A box shown while the main window is hidden is not the program's last window.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    return QMessageBox::StandardButton(box.exec());
}

void MessageBox::error(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Critical, QStringLiteral("Vantorix"), text, QMessageBox::Ok, QMessageBox::Ok);
}

// Switching modes leaves queued answers and recorded texts in place.
void MessageBox::setTestMode(bool on) {
    testState().on = on;
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer) {
    testState().answers.push_back(answer);
}

QStringList MessageBox::takeShownTexts() {
    return std::exchange(testState().shown, {});
}
