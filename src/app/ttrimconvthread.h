#pragma once

#include "app/jobthread.h"
#include "jobs/jobhost.h"

class TfrmImConvProgress;

// The conversion job's worker: runs the job on its own thread, taking its options and rows from
// the progress window (which reads the main window) and showing its progress there. Files are
// converted by helper processes, one per core.
class TtrImConvThread : public JobThread, private ConvJobHost {
    Q_OBJECT
public:
    TtrImConvThread(TfrmImConvProgress* window, const QString& logPath);

protected:
    void run() override;

private:
    ConvOptions loadParams() override;
    QList<ItemData> loadRootItems() override { return rootItemsFromWindow(); }
    void showStatus(const WorkerStatus& status) override { showStatusInWindow(status); }
    bool cancelRequested() override { return cancelFlag(); }

    QString m_logPath;
};
