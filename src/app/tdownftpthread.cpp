/*
 * Runs a download job on the worker thread over the given rows. The job's requests for parameters,
 * status display and the missing-folder notice are routed to the progress window through
 * JobThread's window helpers.
 */
#include "app/tdownftpthread.h"

#include "app/tfrmftpdownprogress.h"

TDownFTPThread::TDownFTPThread(TfrmFTPDownProgress* window, const QList<ItemData>& rows,
                               const QString& logPath)
    : JobThread(window), m_rows(rows), m_logPath(logPath) {}

void TDownFTPThread::run() {
    DownJob::Setup setup;
    setup.logPath = m_logPath;
    // The job calls back into this object, as its host, for parameters, status and cancellation.
    const DownJobResult result = DownJob(*this, m_rows, setup).run();
    withWindow<TfrmFTPDownProgress>([&result](TfrmFTPDownProgress& window) { window.JobEnded(result); });
    // reportEnd gets false only when the log failed; every other ending passes true.
    reportEnd(result.ending != DownJobResult::Ending::LogFailed);
}

DownParams TDownFTPThread::loadParams() {
    return fromWindow(&TfrmFTPDownProgress::LoadParams);
}

void TDownFTPThread::showStatus(const DownStatus& status) {
    withWindow<TfrmFTPDownProgress>(
        [&status](TfrmFTPDownProgress& window) { window.ShowDownStatus(status); });
}

void TDownFTPThread::downloadFolderMissing() {
    tellWindow(&TfrmFTPDownProgress::TellDownloadFolderMissing);
}
