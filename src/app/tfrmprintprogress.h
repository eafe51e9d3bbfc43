#pragma once

#include "app/jobprogresswindow.h"
#include "jobs/jobhost.h"
#include "jobs/prnparams.h"

class QLabel;

// "Printing progress": runs the print job of the main window's marked rows on the default printer
// and shows what it is doing, the printer's queue and the files and sheets printed. As it closes it
// brings the main window back.
class TfrmPrintProgress : public JobProgressWindow {
    Q_OBJECT
public:
    explicit TfrmPrintProgress(TfrmMain& main);

    // The worker's calls, on the GUI thread.
    PrnParams LoadParams() const;
    void ShowStatus(const WorkerStatus& status) override;
    // The default printer was gone when the job was to start: nothing was printed, no log written.
    void PrinterMissing() { m_printerMissing = true; }

    bool printerMissing() const { return m_printerMissing; }

private:
    JobThread* createWorker() override;
    void beforeTick() override;
    void beforeClose() override;
    void showSpooler();

    QLabel* lblPrintStatus;
    QLabel* lblInSpooler;
    QLabel* lblPrnCount;
    QLabel* lblSheetCount;
    int m_spoolerJobs = 0;
    bool m_printerMissing = false;
};
