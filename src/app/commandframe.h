#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

// The frame that the Convert and Print commands of the main window share, apart from the window:
// nothing happens without rows; otherwise the window is put aside for the work, the command's steps
// run, the list is read again and the user is told the command is complete, and the window always
// comes back. A step that fails with an exception skips the refresh and the completion message;
// the window comes back first, then the failure's message is shown.
struct CommandFrame {
    std::function<bool()> hasRows;
    std::function<void()> beginWork;
    std::function<void()> steps;
    std::function<void()> refresh;
    std::function<void()> tellComplete;
    std::function<void()> endWork;
    std::function<void(const QString& message)> showError;
};

void runCommandFrame(const CommandFrame& frame);

// A step that cannot go on, with the message the user is shown.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
