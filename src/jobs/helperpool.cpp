#include "jobs/helperpool.h"

#include <QDir>
#include <QProcess>

#include <algorithm>
#include <deque>
#include <utility>

struct HelperPool::Helper {
    std::unique_ptr<QProcess> process;
    std::deque<WorkRequest> files;  // sent and not answered yet; the helper works on the first
    QElapsedTimer since;            // since the helper last began a file or last wrote something
    QByteArray buffer;
};

namespace {
constexpr int kStartTimeoutMs = 10000;
constexpr int kPollMs = 50;

void stop(QProcess& process) {
    process.kill();
    process.waitForFinished(kStartTimeoutMs);
}
}  // namespace

HelperPool::HelperPool(Options options)
    : m_options(std::move(options)), m_scratch(QDir::tempPath() + QStringLiteral("/vantorix-work-XXXXXX")) {}

HelperPool::~HelperPool() {
    // An idle helper ends when its input closes; all are told before any is waited for.
    for (auto& helper : m_helpers) {
        if (helper->process)
            helper->process->closeWriteChannel();
    }
    for (auto& helper : m_helpers) {
        if (helper->process && !helper->process->waitForFinished(helper->files.empty() ? 1000 : 0))
            stop(*helper->process);
    }
}

void HelperPool::begin(Helper& helper) {
    helper.process = std::make_unique<QProcess>();
    helper.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString scratchFile = m_scratch.filePath(QStringLiteral("helper-%1").arg(++m_launches));
    helper.process->start(m_options.program,
                          {QStringLiteral("--scratch"), scratchFile, QStringLiteral("--memory-cap"),
                           QString::number(m_options.memoryCap)});
    helper.files.clear();
    helper.buffer.clear();
}

// A helper announces itself once it has the image library; one that cannot is stopped and not used.
bool HelperPool::awaitAnnouncement(Helper& helper) {
    QElapsedTimer waited;
    waited.start();
    while (helper.process->waitForStarted(kStartTimeoutMs) && waited.elapsed() < kStartTimeoutMs) {
        helper.buffer += helper.process->readAllStandardOutput();
        if (takeFrame(helper.buffer))
            return true;
        if (!helper.process->waitForReadyRead(kPollMs) && helper.process->state() != QProcess::Running)
            break;
    }
    stop(*helper.process);
    helper.process.reset();
    return false;
}

bool HelperPool::launch(Helper& helper) {
    begin(helper);
    return awaitAnnouncement(helper);
}

void HelperPool::launch() {
    if (!m_helpers.empty() || !m_scratch.isValid())
        return;
    for (int i = 0; i < std::max(1, m_options.helpers); ++i) {
        m_helpers.push_back(std::make_unique<Helper>());
        begin(*m_helpers.back());
    }
}

bool HelperPool::start() {
    launch();
    // The helpers start side by side; each is waited for in turn.
    std::erase_if(m_helpers, [&](const auto& helper) { return !awaitAnnouncement(*helper); });
    return !m_helpers.empty();
}

void HelperPool::replace(Helper& helper) {
    if (helper.process)
        stop(*helper.process);
    launch(helper);
}

bool HelperPool::hasRoom() const {
    return std::any_of(m_helpers.cbegin(), m_helpers.cend(), [&](const auto& h) {
        return h->process && h->files.size() < size_t(m_options.filesPerHelper);
    });
}

void HelperPool::send(Helper& helper, const WorkRequest& request) {
    if (helper.files.empty())
        helper.since.start();
    helper.files.push_back(request);
    // Sent at once, so the helper starts while the job waits on others.
    helper.process->write(frame(encodeRequest(request)));
    helper.process->waitForBytesWritten(kStartTimeoutMs);
}

void HelperPool::dispatch(const WorkRequest& request) {
    Helper* chosen = nullptr;
    for (auto& helper : m_helpers) {
        const size_t held = helper->files.size();
        if (helper->process && held < size_t(m_options.filesPerHelper) &&
            (!chosen || held < chosen->files.size()))
            chosen = helper.get();
    }
    if (chosen)
        send(*chosen, request);
    else
        m_answered[request.id] = {FileOutcome::Kind::NotStarted, {}};
}

HelperPool::Helper* HelperPool::holding(quint64 id) {
    for (auto& helper : m_helpers) {
        if (std::any_of(helper->files.cbegin(), helper->files.cend(),
                        [&](const auto& r) { return r.id == id; }))
            return helper.get();
    }
    return nullptr;
}

// Reads what the helper has written and files each whole answer under the file it belongs to.
void HelperPool::pump(Helper& helper, int waitMs) {
    if (helper.process->bytesToWrite() > 0)
        helper.process->waitForBytesWritten(0);
    if (helper.process->bytesAvailable() == 0 && helper.process->state() == QProcess::Running)
        helper.process->waitForReadyRead(waitMs);
    const QByteArray arrived = helper.process->readAllStandardOutput();
    if (!arrived.isEmpty())
        helper.since.restart();  // the time limit is for working, not for waiting to be read
    helper.buffer += arrived;
    while (!helper.files.empty()) {
        const std::optional<QByteArray> payload = takeFrame(helper.buffer);
        if (!payload)
            return;
        const quint64 id = helper.files.front().id;
        helper.files.pop_front();
        auto decoded = decodeOutcome(*payload);
        m_answered[id] = decoded && decoded->first == id ? std::move(decoded->second)
                                                         : FileOutcome{FileOutcome::Kind::Lost, {}};
    }
}

// The helper died or overran its time limit on its first file, which is lost; the files waiting
// behind it go to its replacement.
void HelperPool::recover(Helper& helper) {
    std::deque<WorkRequest> files = std::exchange(helper.files, {});
    m_answered[files.front().id] = {FileOutcome::Kind::Lost, {}};
    files.pop_front();
    replace(helper);
    for (const WorkRequest& request : files) {
        if (helper.process)
            send(helper, request);
        else
            m_answered[request.id] = {FileOutcome::Kind::NotStarted, {}};
    }
}

bool HelperPool::isReady(quint64 id) {
    if (Helper* helper = holding(id))
        pump(*helper, 0);
    return !holding(id);
}

FileOutcome HelperPool::take(quint64 id) {
    for (Helper* helper = holding(id); helper; helper = holding(id)) {
        pump(*helper, kPollMs);
        const bool gone = helper->process->state() != QProcess::Running;
        if (holding(id) == helper && (gone || helper->since.elapsed() > m_options.timeLimitMs))
            recover(*helper);
    }
    const auto answered = m_answered.find(id);
    if (answered == m_answered.end())
        return {FileOutcome::Kind::Lost, {}};
    FileOutcome outcome = std::move(answered->second);
    m_answered.erase(answered);
    return outcome;
}

void HelperPool::discardAll() {
    for (auto& helper : m_helpers) {
        if (!helper->files.empty())
            replace(*helper);
    }
    m_answered.clear();
}
