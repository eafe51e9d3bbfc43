/*
 * Calls a CommandFrame's callbacks in order and catches any std::exception from the work, so
 * endWork always runs before showError.
 */
#include "app/commandframe.h"

#include <exception>

void runCommandFrame(const CommandFrame& frame) {
    if (!frame.hasRows())
        return;
    QString failure;
    try {
        frame.beginWork();
        frame.steps();
        frame.refresh();
        frame.tellComplete();
    } catch (const std::exception& error) {
        failure = QString::fromStdString(error.what());
        // An exception whose what() is empty still gets a message.
        if (failure.isEmpty())
            failure = QStringLiteral("The command stopped with an error.");
    }
    frame.endWork();
    if (!failure.isNull())
        frame.showError(failure);
}
