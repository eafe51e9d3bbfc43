/*
 * Runs the conversion job on the worker thread. The window takes the job's result before reportEnd
 * passes on completion and the count of failed files.
 */
#include "app/ttrimconvthread.h"

#include "app/tfrmimconvprogress.h"
#include "jobs/convjob.h"

TtrImConvThread::TtrImConvThread(TfrmImConvProgress* window, const QString& logPath)
    : JobThread(window), m_logPath(logPath) {}

void TtrImConvThread::run() {
    ConvJob::Setup setup;
    setup.logPath = m_logPath;
    setup.jobs = 0;
    const ConvJobResult result = ConvJob(*this, setup).run();
    // Runs before reportEnd, so the window holds the outcome when the end is reported.
    withWindow<TfrmImConvProgress>([&](TfrmImConvProgress& window) { window.takeRunOutcome(result); });
    reportEnd(result.completed, result.filesFailed);
}

ConvOptions TtrImConvThread::loadParams() {
    return fromWindow(&TfrmImConvProgress::LoadParams);
}
