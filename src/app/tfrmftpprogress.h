#pragma once

#include "app/ftpprogresswindow.h"
#include "ftp/upjob.h"

// "FTP work progress" for an upload: "Uploading : " and the file in hand, "File N from M".
class TfrmFTPProgress : public FtpProgressWindow {
    Q_OBJECT
public:
    explicit TfrmFTPProgress(TfrmMain& main);

    // The worker's calls, on the GUI thread.
    UpParams LoadParams() const;
    void ShowUpStatus(const UpStatus& status);
    void JobEnded(const UpJobResult& result) { m_result = result; }

    // How the run ended; a window whose job never ran holds a result that says nothing went wrong.
    const UpJobResult& result() const { return m_result; }

protected:
    JobThread* createWorker() override;
    QString fileLine() const override;
    void clearFileCounters() override { m_filesStarted = m_filesTotal = 0; }

private:
    int m_filesStarted = 0;
    int m_filesTotal = 0;
    UpJobResult m_result;
};
