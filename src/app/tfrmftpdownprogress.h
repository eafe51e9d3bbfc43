#pragma once

#include "app/ftpprogresswindow.h"
#include "ftp/downjob.h"

// "FTP work progress" for a download: "Downloading : " and the file in hand, "File : " and the
// number of fetches begun.
class TfrmFTPDownProgress : public FtpProgressWindow {
    Q_OBJECT
public:
    explicit TfrmFTPDownProgress(TfrmMain& main);

    // The worker's calls, on the GUI thread.
    DownParams LoadParams() const;
    void ShowDownStatus(const DownStatus& status);
    void TellDownloadFolderMissing();

protected:
    JobThread* createWorker() override;
    QString fileLine() const override;
    void clearFileCounters() override { m_filesStarted = 0; }

private:
    int m_filesStarted = 0;
};
