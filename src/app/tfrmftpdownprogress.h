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
    void JobEnded(const DownJobResult& result) { m_result = result; }

    // How the run ended; a window whose job never ran holds a result that says nothing went wrong.
    const DownJobResult& result() const { return m_result; }

protected:
    JobThread* createWorker() override;
    QString fileLine() const override;
    void clearFileCounters() override { m_filesStarted = 0; }

private:
    int m_filesStarted = 0;
    DownJobResult m_result;
};
