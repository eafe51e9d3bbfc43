#pragma once

#include "app/jobprogresswindow.h"
#include "core/runfiles.h"
#include "jobs/convparams.h"
#include "jobs/jobhost.h"

#include <QStringList>

#include <optional>

struct ConvJobResult;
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
    void takeRunOutcome(const ConvJobResult& result);

    // What the job wrote, and which files of the download before it it worked on; for the command.
    const QStringList& outputsWritten() const { return m_outputsWritten; }
    const std::optional<RunFileCounts>& runFiles() const { return m_runFiles; }
    // The first image the job could not save and why ("path: cause"); empty when all were saved.
    const QString& firstNotSaved() const { return m_firstNotSaved; }

private:
    JobThread* createWorker() override;

    QLabel* lblConvertStatus;
    QLabel* lblConvertCount;
    QStringList m_outputsWritten;
    std::optional<RunFileCounts> m_runFiles;
    QString m_firstNotSaved;
};
