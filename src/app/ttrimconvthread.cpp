#include "app/ttrimconvthread.h"

#include "app/tfrmimconvprogress.h"
#include "jobs/convjob.h"

TtrImConvThread::TtrImConvThread(TfrmImConvProgress* window, const QString& logPath)
    : JobThread(window), m_logPath(logPath) {}

void TtrImConvThread::run() {
    ConvJob::Setup setup;
    setup.logPath = m_logPath;
    setup.jobs = 0;
    reportEnd(ConvJob(*this, setup).run().completed);
}

ConvOptions TtrImConvThread::loadParams() {
    return fromWindow(&TfrmImConvProgress::LoadParams);
}
