/*
 * Builds the FTP progress window on the shared job window: two status labels, then a row with a
 * percentage bar. The worker publishes its current file through setCurrentFile, which only stores
 * the name, bytes and size. The next timer tick's beforeTick copies the stored values into the
 * labels and bar, but only while the phase is Running. Cancel overwrites the stored values and has
 * the subclass zero its counters, so the next Running tick shows "Terminating..." with an empty
 * bar.
 */
#include "app/ftpprogresswindow.h"

#include "app/progresspercent.h"
#include "widgets/tpicbutton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

FtpProgressWindow::FtpProgressWindow(TfrmMain& main, const QString& verb, const QString& statusText,
                                     const QString& firstFileLine)
    : JobProgressWindow(
          main, QStringLiteral("FTP work progress"), QSize(446, 120),
          {{"lblFTPStatus", QStringLiteral("Connecting...")}, {"lblUploadFileNum", firstFileLine}}),
      lblFTPStatus(label(0)),
      lblUploadFileNum(label(1)),
      m_verb(verb),
      m_statusText(statusText) {
    // From here on the Cancel button answers to BitBtn1, so a lookup by pbCancel finds nothing.
    findChild<TPicButton*>(QStringLiteral("pbCancel"))->setObjectName(QStringLiteral("BitBtn1"));
    addProgressRow();
    // Lets the new window lay out and paint before the caller goes on with its work.
    QCoreApplication::processEvents();
}

void FtpProgressWindow::addProgressRow() {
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

void FtpProgressWindow::setCurrentFile(const QString& name, qint64 bytes, qint64 size) {
    m_statusText = name;
    m_bytes = bytes;
    m_size = size;
}

void FtpProgressWindow::beforeTick() {
    // Outside Running the labels and bar keep whatever they last showed.
    if (phase() != ProgressPhases::Phase::Running)
        return;
    lblFTPStatus->setText(m_verb + m_statusText);
    lblUploadFileNum->setText(fileLine());
    // After Cancel both byte counts are 0, and that is the pair progressPercent is given.
    pbarCurrSize->setValue(progressPercent(m_bytes, m_size));
}

void FtpProgressWindow::onCancel() {
    m_statusText = QStringLiteral("Terminating...");
    m_bytes = 0;
    m_size = 0;
    clearFileCounters();
}
