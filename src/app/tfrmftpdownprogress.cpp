#include "app/tfrmftpdownprogress.h"

#include "app/progresspercent.h"
#include "app/tdownftpthread.h"
#include "app/tfrmmain.h"
#include "widgets/messagebox.h"
#include "widgets/tpicbutton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

TfrmFTPDownProgress::TfrmFTPDownProgress(TfrmMain& main)
    : JobProgressWindow(main, QStringLiteral("FTP work progress"), QSize(446, 120),
                        {{"lblFTPStatus", QStringLiteral("Connecting...")},
                         {"lblUploadFileNum", QStringLiteral("File :")}}),
      lblFTPStatus(label(0)),
      lblUploadFileNum(label(1)),
      m_statusText(QStringLiteral("Prepare for downloading...")) {
    setObjectName(QStringLiteral("frmFTPDownProgress"));
    findChild<TPicButton*>(QStringLiteral("pbCancel"))->setObjectName(QStringLiteral("BitBtn1"));
    addProgressRow();
    QCoreApplication::processEvents();
}

void TfrmFTPDownProgress::addProgressRow() {
    lblSheetCount = new QLabel(QStringLiteral("Progress : "), this);
    lblSheetCount->setObjectName(QStringLiteral("lblSheetCount"));
    pbarCurrSize = new QProgressBar(this);
    pbarCurrSize->setObjectName(QStringLiteral("pbarCurrSize"));
    pbarCurrSize->setRange(0, 100);
    pbarCurrSize->setValue(0);
    pbarCurrSize->setTextVisible(false);
    pbarCurrSize->setMinimumSize(385, 16);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(lblSheetCount);
    row->addWidget(pbarCurrSize, 1);
    addRowBelowLabels(row);
}

DownParams TfrmFTPDownProgress::LoadParams() const {
    return mainWindow().downloadParams();
}

void TfrmFTPDownProgress::ShowDownStatus(const DownStatus& status) {
    m_status = status;
    m_statusText = status.CurrentFileName;
}

// The job waits until the user has seen the box; the window stays up behind it.
void TfrmFTPDownProgress::TellDownloadFolderMissing() {
    MessageBox::error(this, QStringLiteral("Download folder don't exist. Operation terminated."));
}

JobThread* TfrmFTPDownProgress::createWorker() {
    return new TDownFTPThread(this, LoadRootItems(), programFolder() + QStringLiteral("download.log"));
}

void TfrmFTPDownProgress::beforeTick() {
    if (phase() != ProgressPhases::Phase::Running)
        return;
    lblFTPStatus->setText(QStringLiteral("Downloading : ") + m_statusText);
    lblUploadFileNum->setText(QStringLiteral("File : ") + QString::number(m_status.FilesStarted));
    pbarCurrSize->setValue(progressPercent(m_status.CurrentFileBytes, m_status.CurrentFileSize));
}

void TfrmFTPDownProgress::onCancel() {
    m_statusText = QStringLiteral("Terminating...");
    m_status.CurrentFileSize = 0;
    m_status.CurrentFileBytes = 0;
    m_status.FilesStarted = 0;
}
