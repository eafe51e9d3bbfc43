#include "app/tupftpthread.h"

#include "app/tfrmftpprogress.h"

TUpFTPThread::TUpFTPThread(TfrmFTPProgress* window) : JobThread(window) {}

void TUpFTPThread::run() {
    const UpJobResult result = UpJob(*this, {}).run();
    withWindow<TfrmFTPProgress>([&result](TfrmFTPProgress& window) { window.JobEnded(result); });
}

UpParams TUpFTPThread::loadParams() {
    return fromWindow(&TfrmFTPProgress::LoadParams);
}

void TUpFTPThread::showStatus(const UpStatus& status) {
    withWindow<TfrmFTPProgress>([&status](TfrmFTPProgress& window) { window.ShowUpStatus(status); });
}
