#pragma once

#include "app/jobthread.h"
#include "ftp/upjob.h"

class TfrmFTPProgress;

// The upload job's worker: runs the job on its own thread, taking its parameters and the rows of the
// main list from the progress window and publishing its counters there.
class TUpFTPThread : public JobThread, private UpJobHost {
    Q_OBJECT
public:
    explicit TUpFTPThread(TfrmFTPProgress* window);

protected:
    void run() override;

private:
    UpParams loadParams() override;
    QList<ItemData> loadRootItems() override { return rootItemsFromWindow(); }
    void showStatus(const UpStatus& status) override;
    bool cancelRequested() override { return cancelFlag(); }
};
