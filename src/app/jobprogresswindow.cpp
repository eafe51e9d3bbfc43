/*
 * Builds the parentless progress dialog and drives the job with a 200 ms timer. Each tick runs
 * beforeTick, then asks ProgressPhases what to do: start the worker from createWorker, wait, or
 * stop the timer and accept. workerEnded tells the phases that the thread has finished.
 * cancelClick runs the subclass hook, sets the main window's JobCancelled and forwards the stop to
 * a worker that is still alive. m_worker is a QPointer, so a worker that has deleted itself reads
 * as null.
 */
#include "app/jobprogresswindow.h"

#include "app/itemlistmodel.h"
#include "app/jobthread.h"
#include "app/tfrmmain.h"
#include "core/programfolder.h"
#include "widgets/buttonart.h"
#include "widgets/dialogparts.h"
#include "widgets/statuslabel.h"
#include "widgets/tpicbutton.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTickMs = 200;
constexpr int kLabelWidth = 433;
const QSize kCancelSize(75, 25);

QFrame* raisedLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("pnlBottomLine"));
    line->setFrameStyle(QFrame::Panel | QFrame::Raised);
    line->setFixedHeight(4);
    return line;
}

}  // namespace

JobProgressWindow::JobProgressWindow(TfrmMain& main, const QString& caption, QSize designSize,
                                     const QList<InitialLabel>& labels)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_main(main),
      m_programFolder(::programFolder()),
      m_designSize(designSize),
      m_timer(new QTimer(this)) {
    // Closing this window must never count as closing the program's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    buildWindow(caption, designSize, labels);
    connect(m_timer, &QTimer::timeout, this, &JobProgressWindow::tick);
    m_timer->start(kTickMs);
}

// A worker still running belongs to a window that went away early (the program is ending): it is
// asked to stop and deletes itself when done; its calls no longer reach this window.
JobProgressWindow::~JobProgressWindow() {
    if (m_worker)
        m_worker->requestCancel();
}

void JobProgressWindow::buildWindow(const QString& caption, QSize designSize,
                                    const QList<InitialLabel>& labels) {
    setWindowTitle(caption);
    setSkyBlueBackground(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 5, 5);
    column->setSpacing(2);
    for (const InitialLabel& initial : labels) {
        auto* text = new StatusLabel(initial.second, this);
        // The object name is taken as Latin-1 text.
        text->setObjectName(QString::fromLatin1(initial.first));
        text->setMinimumWidth(kLabelWidth);
        column->addWidget(text);
        m_labels << text;
    }
    column->addStretch(1);

    auto* cancel = new TPicButton(this);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    cancel->setFixedSize(kCancelSize);
    dressButton(cancel, QStringLiteral("Cancel"));
    connect(cancel, &TPicButton::clicked, this, &JobProgressWindow::cancelClick);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    // Stretch 1 gives the line all the width that the fixed-size button leaves over.
    bottom->addWidget(raisedLine(this), 1, Qt::AlignVCenter);
    bottom->addWidget(cancel);
    column->addLayout(bottom);

    // The design's size, or more where the desktop's font needs it; the user does not resize it.
    setFixedSize(sizeHint().expandedTo(designSize));
}

QList<ItemData> JobProgressWindow::LoadRootItems() const {
    return m_main.items()->rows();
}

void JobProgressWindow::tick() {
    beforeTick();
    switch (m_phases.tick()) {
        case ProgressPhases::Tick::StartWorker:
            m_worker = createWorker();
            // Connected before start, so even a worker that ends at once reaches workerEnded.
            connect(m_worker, &QThread::finished, this, &JobProgressWindow::workerEnded);
            m_worker->start();
            break;
        case ProgressPhases::Tick::Close:
            m_timer->stop();
            // The finished worker deletes itself through deleteLater, so the pointer is dropped,
            // not used.
            m_worker = nullptr;
            beforeClose();
            // accept ends the modal exec with Accepted, which is the only way this window closes.
            accept();
            break;
        case ProgressPhases::Tick::Wait:
            break;
    }
}

void JobProgressWindow::workerEnded() {
    m_phases.workerEnded();
    m_worker = nullptr;
}

void JobProgressWindow::addRowBelowLabels(QLayout* row) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Inserting at the label count places the row right after the last label and above the stretch
    // and the Cancel row.
    column->insertLayout(int(m_labels.size()), row);
    // The fixed size is recomputed so the window grows to hold the new row.
    setFixedSize(sizeHint().expandedTo(m_designSize));
}

void JobProgressWindow::cancelClick() {
    onCancel();
    m_main.JobCancelled = true;
    // The worker is asked to stop only when m_phases.cancel() returns true and a worker object
    // still exists.
    if (m_phases.cancel() && m_worker)
        m_worker->requestCancel();
}

void JobProgressWindow::reject() {
    // Escape and any other reject go through Cancel instead of closing the dialog.
    cancelClick();
}

void JobProgressWindow::closeEvent(QCloseEvent* event) {
    // Close requests from the title bar or the desktop are ignored; the job's end closes the
    // window.
    event->ignore();
}
