#pragma once

#include "app/jobprogresswindow.h"

class QProgressBar;

// What the download and upload windows share: "FTP work progress" with the file in hand, a file line
// and a bar for the share of the current file moved, refreshed on every tick while the job runs.
// Cancel shows "Terminating..." and empties the counters until the job publishes again.
class FtpProgressWindow : public JobProgressWindow {
    Q_OBJECT
public:
    QLabel* const lblFTPStatus;
    QLabel* const lblUploadFileNum;
    QLabel* lblSheetCount = nullptr;
    QProgressBar* pbarCurrSize = nullptr;

protected:
    // verb starts the status line ("Downloading : "); statusText is what follows it until the job's
    // first publication.
    FtpProgressWindow(TfrmMain& main, const QString& verb, const QString& statusText,
                      const QString& firstFileLine);

    // The file line from the counters as they stand.
    virtual QString fileLine() const = 0;
    // The job's publication: the current file's name and how far it has come.
    void setCurrentFile(const QString& name, qint64 bytes, qint64 size);
    void beforeTick() override;
    void onCancel() override;
    // Runs on Cancel: the window's file counters go back to 0.
    virtual void clearFileCounters() = 0;

private:
    void addProgressRow();

    QString m_verb;
    QString m_statusText;
    qint64 m_bytes = 0;
    qint64 m_size = 0;
};
