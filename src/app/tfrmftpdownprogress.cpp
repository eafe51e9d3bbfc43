/*
 * Backs a download's progress window. The worker creates by createWorker calls back on the GUI
 * thread for its parameters, its status, the missing-folder notice and its final result. fileLine
 * shows how many fetches have begun, a count that clearFileCounters resets.
 */
#include "app/tfrmftpdownprogress.h"

#include "app/tdownftpthread.h"
#include "app/tfrmmain.h"
#include "core/writableplaces.h"
#include "widgets/messagebox.h"

TfrmFTPDownProgress::TfrmFTPDownProgress(TfrmMain& main)
    : FtpProgressWindow(main, QStringLiteral("Downloading : "), QStringLiteral("Prepare for downloading..."),
                        QStringLiteral("File :")) {
    setObjectName(QStringLiteral("frmFTPDownProgress"));
    // JobEnded replaces this whole result once the worker finishes.
    m_result.ending = DownJobResult::Ending::Completed;
}

DownParams TfrmFTPDownProgress::LoadParams() const {
    return mainWindow().downloadParams();
}

void TfrmFTPDownProgress::ShowDownStatus(const DownStatus& status) {
    m_filesStarted = status.FilesStarted;
    setCurrentFile(status.CurrentFileName, status.CurrentFileBytes, status.CurrentFileSize);
}

// The job waits until the user has seen the box; the window stays up behind it.
void TfrmFTPDownProgress::TellDownloadFolderMissing() {
    MessageBox::error(this, QStringLiteral("Download folder don't exist. Operation terminated."));
}

JobThread* TfrmFTPDownProgress::createWorker() {
    // The worker gets the root items as they stand now, and its log goes to download.log at the
    // place workLogPath gives.
    return new TDownFTPThread(this, LoadRootItems(), workLogPath(QStringLiteral("download.log")));
}

QString TfrmFTPDownProgress::fileLine() const {
    return QStringLiteral("File : ") + QString::number(m_filesStarted);
}
