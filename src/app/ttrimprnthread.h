#pragma once

#include "app/jobthread.h"
#include "jobs/prnjob.h"

class TfrmPrintProgress;

// The print job's worker: opens the default printer on its own thread and runs the job there,
// taking its options and rows from the progress window and showing its progress there. Images are
// read in a helper process, so that a file that crashes the image library costs that file only.
//
// A printer that has gone by the time the job starts (the command checked that there was one) stops
// the worker before the job: nothing is printed, no log is written, and the window is told, so that
// the command can tell the user.
class TtrImPrnThread : public JobThread, private PrnJobHost {
    Q_OBJECT
public:
    TtrImPrnThread(TfrmPrintProgress* window, const QString& logPath);

protected:
    void run() override;

private:
    PrnParams loadParams() override;
    QList<ItemData> loadRootItems() override { return rootItemsFromWindow(); }
    void showStatus(const WorkerStatus& status) override { showStatusInWindow(status); }
    bool cancelRequested() override { return cancelFlag(); }

    QString m_logPath;
};
