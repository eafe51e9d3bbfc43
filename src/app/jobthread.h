#pragma once

#include "app/jobprogresswindow.h"
#include "core/itemdata.h"
#include "jobs/jobhost.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <utility>

// The worker thread of a batch job, started by its progress window. The thread's object lives on
// the GUI thread: the worker hands calls to it and waits while they run there, which is how a job
// reads the windows and shows its progress without touching a widget from its own thread. Created
// without a parent; it deletes itself once it has finished. Should its window go first, the calls
// find no window and do nothing.
class JobThread : public QThread {
    Q_OBJECT
public:
    explicit JobThread(JobProgressWindow* window);

    // Asks the job to stop at its next check; the file in progress is finished first. Any thread.
    void requestCancel() { m_cancel = true; }

protected:
    bool cancelFlag() const { return m_cancel; }

    // From the worker's thread: run on the GUI thread while the worker waits.
    QList<ItemData> rootItemsFromWindow();
    void showStatusInWindow(const WorkerStatus& status);
    // The job's run has returned; completed is false when it stopped before its end, filesFailed
    // counts the files it could not do.
    void reportEnd(bool completed, int filesFailed = 0);
    template <typename Window, typename Result>
    Result fromWindow(Result (Window::*read)() const);
    template <typename Window>
    void tellWindow(void (Window::*call)());
    // Runs call with the window on the GUI thread while the worker waits; not when the window is gone.
    template <typename Window, typename Call>
    void withWindow(Call&& call);

private:
    template <typename Call>
    void onGuiThread(Call&& call) {
        QMetaObject::invokeMethod(this, std::forward<Call>(call), Qt::BlockingQueuedConnection);
    }

    QPointer<JobProgressWindow> m_window;  // read on the GUI thread only
    std::atomic_bool m_cancel{false};
};

template <typename Window, typename Result>
Result JobThread::fromWindow(Result (Window::*read)() const) {
    Result result{};
    onGuiThread([&] {
        if (m_window)
            result = (static_cast<const Window*>(m_window.data())->*read)();
    });
    return result;
}

template <typename Window>
void JobThread::tellWindow(void (Window::*call)()) {
    onGuiThread([&] {
        if (m_window)
            (static_cast<Window*>(m_window.data())->*call)();
    });
}

template <typename Window, typename Call>
void JobThread::withWindow(Call&& call) {
    onGuiThread([&] {
        if (m_window)
            call(*static_cast<Window*>(m_window.data()));
    });
}
