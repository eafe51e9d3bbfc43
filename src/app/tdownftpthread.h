#pragma once

#include "app/jobthread.h"
#include "ftp/downjob.h"

class TfrmFTPDownProgress;

// The download job's worker: runs the job on its own thread over the rows it was given, taking its
// parameters from the progress window (which reads the main window) and publishing its counters there.
class TDownFTPThread : public JobThread, private DownJobHost {
    Q_OBJECT
public:
    TDownFTPThread(TfrmFTPDownProgress* window, const QList<ItemData>& rows, const QString& logPath);

protected:
    void run() override;

private:
    DownParams loadParams() override;
    void showStatus(const DownStatus& status) override;
    bool cancelRequested() override { return cancelFlag(); }
    void downloadFolderMissing() override;

    QList<ItemData> m_rows;
    QString m_logPath;
};
