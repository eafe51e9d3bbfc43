#pragma once

#include "app/jobprogresswindow.h"
#include "jobs/convparams.h"
#include "jobs/jobhost.h"

class QLabel;

// "Converting progress": runs the conversion job of the main window's marked rows and shows what
// it is doing and how many files it has handed on.
class TfrmImConvProgress : public JobProgressWindow {
    Q_OBJECT
public:
    explicit TfrmImConvProgress(TfrmMain& main);

    // The worker's calls, on the GUI thread.
    ConvOptions LoadParams() const;
    void ShowStatus(const WorkerStatus& status) override;

private:
    JobThread* createWorker() override;

    QLabel* lblConvertStatus;
    QLabel* lblConvertCount;
};
