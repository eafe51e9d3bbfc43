#pragma once

#include "batch/terminalprogress.h"
#include "jobs/prnjob.h"

// Drives a print job from a terminal: options and rows fixed in advance, Ctrl-C as cancel, the status
// drawn on standard error.
class TerminalPrnHost : public PrnJobHost {
public:
    TerminalPrnHost(PrnParams params, QList<ItemData> rows, TerminalProgress& progress);

    PrnParams loadParams() override { return m_params; }
    QList<ItemData> loadRootItems() override { return m_rows; }
    void showStatus(const WorkerStatus& status) override;
    bool cancelRequested() override;

private:
    PrnParams m_params;
    QList<ItemData> m_rows;
    TerminalProgress& m_progress;
};
