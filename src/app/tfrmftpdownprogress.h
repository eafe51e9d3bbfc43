#pragma once

#include "app/jobprogresswindow.h"
#include "ftp/downjob.h"

class QProgressBar;

// "FTP work progress" for a download: the file in hand, the number of fetches begun and the share of
// the current file received, refreshed on every tick while the job runs.
class TfrmFTPDownProgress : public JobProgressWindow {
    Q_OBJECT
public:
    explicit TfrmFTPDownProgress(TfrmMain& main);

    // The worker's calls, on the GUI thread.
    DownParams LoadParams() const;
    void ShowDownStatus(const DownStatus& status);
    void TellDownloadFolderMissing();

    QLabel* const lblFTPStatus;
    QLabel* const lblUploadFileNum;
    QLabel* lblSheetCount = nullptr;
    QProgressBar* pbarCurrSize = nullptr;

protected:
    JobThread* createWorker() override;
    void beforeTick() override;
    void onCancel() override;

private:
    void addProgressRow();

    QString m_statusText;
    DownStatus m_status;
};
