/*
 * Opens the printer first and runs the print job only when one is found, then reports completion
 * and failed files.
 */
#include "app/ttrimprnthread.h"

#include "app/tfrmprintprogress.h"
#include "printer/cupsprintdevice.h"

TtrImPrnThread::TtrImPrnThread(TfrmPrintProgress* window, const QString& logPath)
    : JobThread(window), m_logPath(logPath) {}

void TtrImPrnThread::run() {
    const std::unique_ptr<CupsPrintDevice> printer = CupsPrintDevice::open();
    // With no printer, the window is told and the run ends without reportEnd.
    if (!printer) {
        tellWindow(&TfrmPrintProgress::PrinterMissing);
        return;
    }
    PrnJob::Setup setup;
    setup.logPath = m_logPath;
    setup.isolate = true;
    const PrnJobResult result = PrnJob(*this, *printer, setup).run();
    reportEnd(result.completed, result.filesFailed);
}

PrnParams TtrImPrnThread::loadParams() {
    return fromWindow(&TfrmPrintProgress::LoadParams);
}
