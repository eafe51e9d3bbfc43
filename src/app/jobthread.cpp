#include "app/jobthread.h"

JobThread::JobThread(JobProgressWindow* window) : m_window(window) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

QList<ItemData> JobThread::rootItemsFromWindow() {
    return fromWindow(&JobProgressWindow::LoadRootItems);
}

void JobThread::reportEnd(bool completed) {
    if (!completed)
        tellWindow(&JobProgressWindow::JobStopped);
}

void JobThread::showStatusInWindow(const WorkerStatus& status) {
    onGuiThread([&] {
        if (m_window)
            m_window->ShowStatus(status);
    });
}
