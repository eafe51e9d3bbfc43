/*
 * Backs the conversion job's progress window. The worker asks LoadParams for the main window's
 * conversion options, reports through ShowStatus, and hands its outcome to takeRunOutcome. The
 * command reads the three parts of that outcome once the run is over.
 */
#include "app/tfrmimconvprogress.h"

#include "app/tfrmmain.h"
#include "app/ttrimconvthread.h"
#include "core/writableplaces.h"
#include "jobs/convjob.h"

#include <QLabel>

TfrmImConvProgress::TfrmImConvProgress(TfrmMain& main)
    : JobProgressWindow(main, QStringLiteral("Converting progress"), QSize(446, 75),
                        {{"lblConvertStatus", QStringLiteral("Ready for converting")},
                         {"lblConvertCount", QStringLiteral("Files processed : 0 ")}}),
      lblConvertStatus(label(0)),
      lblConvertCount(label(1)) {
    setObjectName(QStringLiteral("frmImConvProgress"));
}

ConvOptions TfrmImConvProgress::LoadParams() const {
    ConvOptions options = mainWindow().conversionOptions();
    // The program folder is added here, on top of the options the controls hold.
    options.programFolder = programFolder();
    return options;
}

void TfrmImConvProgress::ShowStatus(const WorkerStatus& status) {
    lblConvertStatus->setText(status.text);
    // repaint draws the labels at once, so each status shows even when no events are processed in
    // between.
    lblConvertCount->setText(QStringLiteral("Files processed : : ") + QString::number(status.files));
    repaint();
}

void TfrmImConvProgress::takeRunOutcome(const ConvJobResult& result) {
    m_outputsWritten = result.outputsWritten;
    m_runFiles = result.runFiles;
    m_firstNotSaved = result.firstNotSaved;
}

JobThread* TfrmImConvProgress::createWorker() {
    return new TtrImConvThread(this, workLogPath(QStringLiteral("progress.log")));
}
