/*
 * Queues everything a file walk reports as events and replays them strictly in walk order, while
 * files are converted ahead of time by a helper pool. handFile gives each file to an idle helper
 * and records it as a pending event, and log lines, statuses and cancel checks queue behind it.
 * Each call replays from the front without waiting and stops at a dispatched file whose outcome is
 * not ready yet. beforeListing and finish replay with waiting. A cancel seen at its check point
 * clears the queue and drops every later event.
 */
#include "jobs/pooledwalksink.h"

#include "core/worklog.h"
#include "jobs/outputnaming.h"

#include <QDir>

#include <algorithm>

PooledWalkSink::PooledWalkSink(WalkHost& host, WorkLog& log, WorkerStatus& status, HelperPool& pool,
                               const ConvParams& params, const ImageRecipe& recipe, Commit commit,
                               ConvertHere convertHere)
    : m_host(host),
      m_log(log),
      m_status(status),
      m_pool(pool),
      m_params(params),
      m_recipe(recipe),
      m_commit(std::move(commit)),
      m_convertHere(std::move(convertHere)) {}

void PooledWalkSink::enqueue(Event event) {
    // Once stopped, nothing more is queued, so no event after a cancel is ever replayed.
    if (!m_stopped)
        m_pending.push_back(std::move(event));
}

void PooledWalkSink::logLine(const QString& line) {
    enqueue({Event::Kind::Log, line, {}, 0, {}});
    replay(false);
}

void PooledWalkSink::showStatus(const std::optional<QString>& text) {
    enqueue({Event::Kind::Status, text, {}, 0, {}});
    replay(false);
}

bool PooledWalkSink::cancelPoint() {
    enqueue({Event::Kind::CancelPoint, {}, {}, 0, {}});
    replay(false);
    // The host is asked directly as well, since the check point just queued may still sit behind a
    // file in flight and not have been replayed.
    return m_stopped || m_host.cancelRequested();
}

void PooledWalkSink::handFile(const WalkEntry& record) {
    if (m_stopped)
        return;
    // Ids start at 1 and grow with each file, so the pool can match each dispatched request with
    // its outcome.
    const quint64 id = m_nextId++;
    enqueue({Event::Kind::File, {}, record, id, outputFolderPath(folderPart(record.fullPath), m_params)});
    // Every helper busy: commit the oldest file first, which frees its helper.
    while (!m_stopped && !m_pool.hasIdle() && hasDispatchedPending())
        replay(true, true);
    if (m_stopped)
        return;
    // With no helper left at all (none could be restarted), the file is converted here at its turn.
    if (m_pool.hasIdle()) {
        WorkRequest request;
        request.id = id;
        request.path = record.fullPath;
        request.recipe = m_recipe;
        request.forSingleTiff = m_params.SingleTiff;
        m_pool.dispatch(request);
        // back() is still the file just queued: the waiting loop stops at the first file it
        // replays, and that file lies ahead of a dispatched one, which lies ahead of this
        // undispatched file.
        m_pending.back().dispatched = true;
    }
    replay(false);
}

void PooledWalkSink::beforeListing(const QString& path) {
    // A folder must be listed as it stands after every earlier file has been written into it.
    const QString folder = QDir::cleanPath(path);
    for (const Event& event : m_pending) {
        const QString output = QDir::cleanPath(event.outputFolder);
        // The added slash keeps a sibling such as /a/bc from matching the folder /a/b, while /a/b
        // and /a/b/out both match.
        if (event.kind == Event::Kind::File && (output == folder || output.startsWith(folder + u'/'))) {
            // Waits for every queued file, not only those under the folder, because events can
            // only be replayed in order.
            replay(true);
            return;
        }
    }
}

bool PooledWalkSink::hasDispatchedPending() const {
    return std::any_of(m_pending.cbegin(), m_pending.cend(),
                       [](const Event& e) { return e.kind == Event::Kind::File && e.dispatched; });
}

void PooledWalkSink::finish() {
    replay(true);
}

void PooledWalkSink::replay(bool wait, bool untilFirstFile) {
    while (!m_pending.empty() && !m_stopped) {
        // Copied, not referenced: a cancel point replayed here clears the queue, which would leave
        // a reference dangling.
        const Event event = m_pending.front();
        if (!replayEvent(event, wait))
            return;
        // After stopAll the queue is already empty and must not be popped.
        if (!m_stopped)
            m_pending.pop_front();
        if (untilFirstFile && event.kind == Event::Kind::File)
            return;
    }
}

bool PooledWalkSink::replayEvent(const Event& event, bool wait) {
    switch (event.kind) {
        case Event::Kind::Log:
            writeLineOrAbort(m_log, *event.text);
            return true;
        case Event::Kind::Status:
            // An empty text keeps the previous status text and only shows the status again.
            if (event.text)
                m_status.text = *event.text;
            m_host.showStatus(m_status);
            return true;
        case Event::Kind::CancelPoint:
            if (m_host.cancelRequested())
                stopAll();
            return true;
        case Event::Kind::File:
            // Returning false leaves the file at the front, so nothing behind it is replayed out
            // of order.
            if (event.dispatched && !wait && !m_pool.isReady(event.id))
                return false;
            if (!(event.dispatched ? m_commit(event.record, m_pool.take(event.id))
                                   : m_convertHere(event.record)))
                ++m_failed;
            // Failed files count as handled too; m_failed counts them separately.
            ++m_status.files;
            return true;
    }
    return true;
}

// A cancel request reached its check point: nothing after it happens, and files under way are dropped.
void PooledWalkSink::stopAll() {
    m_stopped = true;
    m_pending.clear();
    m_pool.discardAll();
}
