#pragma once

#include "batch/terminalprogress.h"
#include "jobs/jobhost.h"

// Drives a conversion job from a terminal: options and rows fixed in advance, Ctrl-C as cancel,
// the status drawn on standard error.
class TerminalConvHost : public ConvJobHost {
public:
    TerminalConvHost(ConvOptions options, QList<ItemData> rows, TerminalProgress& progress);

    ConvOptions loadParams() override { return m_options; }
    QList<ItemData> loadRootItems() override { return m_rows; }
    void showStatus(const WorkerStatus& status) override;
    bool cancelRequested() override;

private:
    ConvOptions m_options;
    QList<ItemData> m_rows;
    TerminalProgress& m_progress;
};
