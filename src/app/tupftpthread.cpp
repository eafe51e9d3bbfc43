/*
 * Runs the upload job with its log and leftovers files in the work log place. The window gets the
 * full result, and the status of each step goes to ShowUpStatus.
 */
#include "app/tupftpthread.h"

#include "app/tfrmftpprogress.h"
#include "core/writableplaces.h"

TUpFTPThread::TUpFTPThread(TfrmFTPProgress* window) : JobThread(window) {}

void TUpFTPThread::run() {
    UpJob::Setup setup;
    setup.logPath = workLogPath(QStringLiteral("upload.log"));
    setup.leftoversPath = workLogPath(QStringLiteral("upload-leftovers.json"));
    const UpJobResult result = UpJob(*this, setup).run();
    withWindow<TfrmFTPProgress>([&result](TfrmFTPProgress& window) { window.JobEnded(result); });
    // Only a failure to write the log counts as a failed end. Connection and FTP failures still
    // report success here, and the window learns of them through JobEnded.
    reportEnd(result.ending != UpJobResult::Ending::LogFailed);
}

UpParams TUpFTPThread::loadParams() {
    return fromWindow(&TfrmFTPProgress::LoadParams);
}

void TUpFTPThread::showStatus(const UpStatus& status) {
    withWindow<TfrmFTPProgress>([&status](TfrmFTPProgress& window) { window.ShowUpStatus(status); });
}
