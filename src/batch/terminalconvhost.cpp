/*
 * Connects the convert job to the terminal: status goes to the shared progress line, and a cancel
 * request is a Ctrl-C that the interrupt flag has seen.
 */
#include "batch/terminalconvhost.h"

#include "batch/interruptflag.h"

TerminalConvHost::TerminalConvHost(ConvOptions options, QList<ItemData> rows, TerminalProgress& progress)
    : m_options(std::move(options)), m_rows(std::move(rows)), m_progress(progress) {}

void TerminalConvHost::showStatus(const WorkerStatus& status) {
    m_progress.show(status.files, status.text);
}

bool TerminalConvHost::cancelRequested() {
    return interruptRequested();
}
