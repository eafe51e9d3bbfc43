/*
 * Runs FTP browsing requests on a worker thread and delivers their answers back on this object's
 * own thread. Each request gets a rising id. An answer is taken only when its id is still the
 * running one, and the worker's session compares its id with m_cancelledUpTo to stop requests that
 * have been cancelled.
 */
#include "app/remotebrowser.h"

#include "app/remotebrowserworker.h"

RemoteBrowser::RemoteBrowser(QObject* parent) : QObject(parent) {
    m_thread.setObjectName(QStringLiteral("RemoteBrowser"));
    // The worker calls this from its own thread; the queued call carries the report over to this
    // object's thread.
    m_worker = std::make_unique<RemoteBrowserWorker>(m_cancelledUpTo, [this](const TFTPError& error) {
        QMetaObject::invokeMethod(
            this, [this, error] { serverClosed(error); }, Qt::QueuedConnection);
    });
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

// The worker's session and timer go on its own thread, after the running request has seen the
// cancel mark.
RemoteBrowser::~RemoteBrowser() {
    m_cancelledUpTo = m_lastId;
    // A blocking queued call makes the destructor wait until the worker has closed its session
    // before the thread is stopped.
    onWorker([worker = m_worker.get()] { worker->close(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

template <typename Call>
void RemoteBrowser::onWorker(Call&& call, Qt::ConnectionType type) {
    QMetaObject::invokeMethod(m_worker.get(), std::forward<Call>(call), type);
}

bool RemoteBrowser::start(const BrowseRequest& request) {
    if (isBusy())
        return false;
    // Ids start at 1, so a value of 0 in m_running means that no request is running.
    const quint64 id = ++m_lastId;
    m_running = id;
    m_runningKind = request.kind;
    onWorker([this, worker = m_worker.get(), id, request] {
        const BrowseAnswer answer = worker->run(id, request);
        QMetaObject::invokeMethod(
            this, [this, id, answer] { take(id, answer); }, Qt::QueuedConnection);
    });
    return true;
}

void RemoteBrowser::cancel() {
    if (!isBusy())
        return;
    m_cancelledUpTo = m_running;
    close();
}

void RemoteBrowser::close() {
    // Marking every issued id as cancelled makes the running request's session stop, and clearing
    // m_running makes take() drop that request's answer.
    m_cancelledUpTo = m_lastId;
    m_running = 0;
    m_connected = false;
    onWorker([worker = m_worker.get()] { worker->close(); });
}

void RemoteBrowser::take(quint64 id, const BrowseAnswer& answer) {
    // Answers to cancelled or closed requests arrive with an id that is no longer running, and
    // they are dropped.
    if (id != m_running)
        return;
    m_running = 0;
    m_connected = answer.connected;
    Q_EMIT answered(answer);
}

void RemoteBrowser::serverClosed(const TFTPError& error) {
    // A close reported while a request runs is left to be carried by that request's own answer.
    if (isBusy() || !m_connected)
        return;
    m_connected = false;
    Q_EMIT closedByServer(error);
}
