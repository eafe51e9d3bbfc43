#pragma once

#include <functional>

class QDialog;

// Runs the program's dialogs modally. Tests switch it to test mode, where no modal loop ever runs:
// the dialog is shown, the next queued handler acts on it (clicks, keys) and its result is returned.
class ModalRunner {
public:
    using Handler = std::function<void(QDialog& dialog)>;

    static int exec(QDialog& dialog);

    static void setTestMode(bool on);
    static void setNextHandler(Handler handler);
    // Drops the handlers no dialog has taken; returns how many there were.
    static int discardHandlers();
    // How many dialogs were run in test mode; tests use it to see that one was not.
    static int runCount();
};
