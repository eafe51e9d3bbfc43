#pragma once

#include "batch/interruptflag.h"
#include "batch/terminalprogress.h"
#include "jobs/jobhost.h"
#include "jobs/prnjob.h"

#include <QList>

// Drives a job from a terminal: options and rows fixed in advance, Ctrl-C as cancel, the status drawn
// on standard error.
template <class JobHost, class Options>
class TerminalHost : public JobHost {
public:
    TerminalHost(Options options, QList<ItemData> rows, TerminalProgress& progress)
        : m_options(std::move(options)), m_rows(std::move(rows)), m_progress(progress) {}

    Options loadParams() override { return m_options; }
    QList<ItemData> loadRootItems() override { return m_rows; }
    void showStatus(const WorkerStatus& status) override { m_progress.show(status.files, status.text); }
    bool cancelRequested() override { return interruptRequested(); }

private:
    Options m_options;
    QList<ItemData> m_rows;
    TerminalProgress& m_progress;
};

using TerminalConvHost = TerminalHost<ConvJobHost, ConvOptions>;
using TerminalPrnHost = TerminalHost<PrnJobHost, PrnParams>;
