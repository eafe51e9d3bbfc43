/*
 * Passes a print job's status to the terminal progress line and answers its cancel checks from the
 * Ctrl-C flag.
 */
#include "batch/terminalprnhost.h"

#include "batch/interruptflag.h"

TerminalPrnHost::TerminalPrnHost(PrnParams params, QList<ItemData> rows, TerminalProgress& progress)
    : m_params(std::move(params)), m_rows(std::move(rows)), m_progress(progress) {}

void TerminalPrnHost::showStatus(const WorkerStatus& status) {
    m_progress.show(status.files, status.text);
}

bool TerminalPrnHost::cancelRequested() {
    return interruptRequested();
}
