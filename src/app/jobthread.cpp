/*
 * Wraps the calls a worker makes to its window; each runs on the GUI thread and does nothing once
 * the window is gone.
 */
#include "app/jobthread.h"

JobThread::JobThread(JobProgressWindow* window) : m_window(window) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

QList<ItemData> JobThread::rootItemsFromWindow() {
    return fromWindow(&JobProgressWindow::LoadRootItems);
}

void JobThread::reportEnd(bool completed, int filesFailed) {
    if (!completed)
        tellWindow(&JobProgressWindow::JobStopped);
    // A count of 0 or less is not sent, so the window keeps its 0.
    if (filesFailed > 0)
        withWindow<JobProgressWindow>([filesFailed](JobProgressWindow& w) { w.FilesFailed(filesFailed); });
}

void JobThread::showStatusInWindow(const WorkerStatus& status) {
    onGuiThread([&] {
        if (m_window)
            m_window->ShowStatus(status);
    });
}
