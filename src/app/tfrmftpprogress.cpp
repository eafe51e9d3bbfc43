/*
 * Backs an upload's progress window. The worker asks LoadParams for its parameters, reports
 * through ShowUpStatus and hands its ending to JobEnded. The file line shows files begun out of
 * the total.
 */
#include "app/tfrmftpprogress.h"

#include "app/tfrmmain.h"
#include "app/tupftpthread.h"

TfrmFTPProgress::TfrmFTPProgress(TfrmMain& main)
    : FtpProgressWindow(main, QStringLiteral("Uploading : "), QStringLiteral("Prepare for uploading..."),
                        QStringLiteral("File : 0")) {
    setObjectName(QStringLiteral("frmFTPProgress"));
    m_result.ending = UpJobResult::Ending::Completed;
}

UpParams TfrmFTPProgress::LoadParams() const {
    return mainWindow().uploadParams();
}

void TfrmFTPProgress::ShowUpStatus(const UpStatus& status) {
    m_filesStarted = status.FilesStarted;
    // The total comes with each status, so "File N from M" always follows the latest count the
    // worker sent.
    m_filesTotal = status.FilesTotal;
    setCurrentFile(status.CurrentFileName, status.CurrentFileBytes, status.CurrentFileSize);
}

JobThread* TfrmFTPProgress::createWorker() {
    return new TUpFTPThread(this);
}

QString TfrmFTPProgress::fileLine() const {
    return QStringLiteral("File %1 from %2").arg(m_filesStarted).arg(m_filesTotal);
}
