/*
 * Runs the print job's progress window. The four labels are handed to JobProgressWindow with their
 * first texts and then kept as fields. The worker fetches its parameters through LoadParams and
 * sends each status to ShowStatus. The spooler count is kept in a field, so that beforeTick can
 * show it again between statuses.
 */
#include "app/tfrmprintprogress.h"

#include "app/tfrmmain.h"
#include "app/ttrimprnthread.h"
#include "core/writableplaces.h"

#include <QLabel>

// The fields take label(0) to label(3) in the order the entries are listed above, so the two lists
// must change together.
TfrmPrintProgress::TfrmPrintProgress(TfrmMain& main)
    : JobProgressWindow(main, QStringLiteral("Printing progress"), QSize(446, 109),
                        {{"lblPrintStatus", QStringLiteral("Ready for printing")},
                         {"lblInSpooler", QStringLiteral("Documents in spooler : 0")},
                         {"lblPrnCount", QStringLiteral("Files printed : 0 ")},
                         {"lblSheetCount", QStringLiteral("Sheets printed : 0")}}),
      lblPrintStatus(label(0)),
      lblInSpooler(label(1)),
      lblPrnCount(label(2)),
      lblSheetCount(label(3)) {
    setObjectName(QStringLiteral("frmPrintProgress"));
}

PrnParams TfrmPrintProgress::LoadParams() const {
    // ProgramFolder always comes from programFolder(), whatever the main window's parameters hold.
    PrnParams params = mainWindow().printParams();
    params.ProgramFolder = programFolder();
    return params;
}

void TfrmPrintProgress::showSpooler() {
    lblInSpooler->setText(QStringLiteral("Documents in spooler : ") + QString::number(m_spoolerJobs));
}

void TfrmPrintProgress::ShowStatus(const WorkerStatus& status) {
    lblPrintStatus->setText(status.text);
    m_spoolerJobs = status.spoolerJobs;
    showSpooler();
    lblPrnCount->setText(QStringLiteral("Files printed : ") + QString::number(status.files));
    lblSheetCount->setText(QStringLiteral("Sheets printed : ") + QString::number(status.sheets));
    // Paints at once rather than waiting for the event loop, so each status shows as it comes.
    repaint();
}

JobThread* TfrmPrintProgress::createWorker() {
    return new TtrImPrnThread(this, workLogPath(QStringLiteral("prn_progress.log")));
}

void TfrmPrintProgress::beforeTick() {
    showSpooler();
}

void TfrmPrintProgress::beforeClose() {
    // The main window is brought back only if this window is still showing.
    if (isVisible())
        mainWindow().restoreAfterPrinting();
}
