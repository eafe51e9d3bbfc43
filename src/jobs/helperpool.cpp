/*
 * Runs a fixed number of helper processes and exchanges framed messages with them over their
 * standard input and output. launch or start spawns them, and start keeps only those that send a
 * first frame. dispatch writes a request to an idle helper and records its id in busyWith. isReady
 * and take gather that helper's output into its buffer until a frame decodes to the outcome for
 * that id. A helper that exits or overruns its time limit is relaunched in the same slot, and its
 * file comes back Lost.
 */
#include "jobs/helperpool.h"

#include "core/programfolder.h"

#include <QDir>
#include <QProcess>

struct HelperPool::Helper {
    std::unique_ptr<QProcess> process;
    // Id of the file this helper holds; empty when idle.
    std::optional<quint64> busyWith;
    QElapsedTimer since;
    QByteArray buffer;
    // Decoded by pump and kept until take moves it out, so isReady can read ahead without losing
    // it.
    std::optional<FileOutcome> outcome;
};

namespace {
constexpr int kStartTimeoutMs = 10000;
constexpr int kPollMs = 50;

void stop(QProcess& process) {
    process.kill();
    // Waits so the killed process has finished before its QProcess is destroyed or replaced.
    process.waitForFinished(kStartTimeoutMs);
}
}  // namespace

HelperPool::Options HelperPool::Options::of(const QString& program, int helpers, int timeLimitMs) {
    Options options;
    options.program = program.isEmpty() ? programFolder() + QStringLiteral("vantorix-imagework") : program;
    options.helpers = helpers;
    // Zero or a negative value keeps the ten-minute default.
    if (timeLimitMs > 0)
        options.timeLimitMs = timeLimitMs;
    return options;
}

HelperPool::HelperPool(Options options)
    : m_options(std::move(options)), m_scratch(QDir::tempPath() + QStringLiteral("/vantorix-work-XXXXXX")) {}

HelperPool::~HelperPool() {
    // An idle helper ends when its input closes; all are told before any is waited for.
    for (auto& helper : m_helpers) {
        if (helper->process)
            helper->process->closeWriteChannel();
    }
    for (auto& helper : m_helpers) {
        // A busy helper gets no wait and is killed; an idle one gets up to 1000 ms to exit after
        // its input closed.
        if (helper->process && !helper->process->waitForFinished(helper->busyWith ? 0 : 1000))
            stop(*helper->process);
    }
}

void HelperPool::begin(Helper& helper) {
    helper.process = std::make_unique<QProcess>();
    // The helper's error output goes straight to this process's, leaving standard output for
    // frames only.
    helper.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The counter gives every launch, replacements included, its own file: helper-1, helper-2 and
    // so on.
    const QString scratchFile = m_scratch.filePath(QStringLiteral("helper-%1").arg(++m_launches));
    helper.process->start(m_options.program,
                          {QStringLiteral("--scratch"), scratchFile, QStringLiteral("--memory-cap"),
                           QString::number(m_options.memoryCap)});
    // Cleared so a slot reused by replace carries nothing over from its previous process.
    helper.busyWith.reset();
    helper.buffer.clear();
    helper.outcome.reset();
}

// A helper announces itself once it has the image library; one that cannot is stopped and not used.
bool HelperPool::awaitAnnouncement(Helper& helper) {
    QElapsedTimer waited;
    waited.start();
    // The total wait is capped at 10 s; any complete frame counts as the announcement, and its
    // contents are not examined.
    while (helper.process->waitForStarted(kStartTimeoutMs) && waited.elapsed() < kStartTimeoutMs) {
        helper.buffer += helper.process->readAllStandardOutput();
        if (takeFrame(helper.buffer))
            return true;
        // Ends early when nothing arrives within 50 ms and the process has exited.
        if (!helper.process->waitForReadyRead(kPollMs) && helper.process->state() != QProcess::Running)
            break;
    }
    stop(*helper.process);
    // A null process keeps the slot out of hasIdle and dispatch.
    helper.process.reset();
    return false;
}

bool HelperPool::launch(Helper& helper) {
    begin(helper);
    return awaitAnnouncement(helper);
}

void HelperPool::launch() {
    // Only the first call spawns; with no scratch directory nothing is launched and start returns
    // false.
    if (!m_helpers.empty() || !m_scratch.isValid())
        return;
    // At least one helper is made, even when helpers is zero or negative.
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
    // Blocks until the new helper announces itself or fails, for up to 10 s.
    launch(helper);
}

bool HelperPool::hasIdle() const {
    return std::any_of(m_helpers.cbegin(), m_helpers.cend(),
                       [](const auto& h) { return h->process && !h->busyWith; });
}

void HelperPool::dispatch(const WorkRequest& request) {
    for (auto& helper : m_helpers) {
        // With no idle helper nothing is sent and no helper holds the id, so take(id) later
        // returns Lost.
        if (!helper->process || helper->busyWith)
            continue;
        helper->busyWith = request.id;
        helper->since.start();
        // Sent at once, so the helper starts while the job waits on others.
        helper->process->write(frame(encodeRequest(request)));
        helper->process->waitForBytesWritten(kStartTimeoutMs);
        return;
    }
}

HelperPool::Helper* HelperPool::holding(quint64 id) {
    for (auto& helper : m_helpers) {
        if (helper->busyWith == id)
            return helper.get();
    }
    return nullptr;
}

// Reads what the helper has written; true once its outcome is complete.
bool HelperPool::pump(Helper& helper, int waitMs) {
    if (helper.outcome)
        return true;
    if (helper.process->bytesToWrite() > 0)
        helper.process->waitForBytesWritten(0);
    // Waits only when nothing is buffered and the process can still write.
    if (helper.process->bytesAvailable() == 0 && helper.process->state() == QProcess::Running)
        helper.process->waitForReadyRead(waitMs);
    const QByteArray arrived = helper.process->readAllStandardOutput();
    if (!arrived.isEmpty())
        helper.since.restart();  // the time limit is for working, not for waiting to be read
    helper.buffer += arrived;
    if (auto payload = takeFrame(helper.buffer)) {
        auto decoded = decodeOutcome(*payload);
        // An undecodable frame, or one for another id, still completes the file, as Lost.
        helper.outcome = decoded && decoded->first == helper.busyWith
                             ? decoded->second
                             : FileOutcome{FileOutcome::Kind::Lost, {}};
        return true;
    }
    return false;
}

bool HelperPool::isReady(quint64 id) {
    Helper* helper = holding(id);
    // An id that no helper holds counts as ready, so take returns Lost at once instead of waiting.
    return !helper || pump(*helper, 0);
}

FileOutcome HelperPool::take(quint64 id) {
    Helper* helper = holding(id);
    if (!helper)
        return {FileOutcome::Kind::Lost, {}};
    while (!pump(*helper, kPollMs)) {
        const bool gone = helper->process->state() != QProcess::Running;
        // since counts from dispatch or the last output, so a helper that keeps writing is not cut
        // off by timeLimitMs.
        if (gone || helper->since.elapsed() > m_options.timeLimitMs) {
            replace(*helper);
            return {FileOutcome::Kind::Lost, {}};
        }
    }
    FileOutcome outcome = std::move(*helper->outcome);
    helper->outcome.reset();
    // Clearing busyWith makes the helper idle again for the next dispatch.
    helper->busyWith.reset();
    return outcome;
}

void HelperPool::discardAll() {
    for (auto& helper : m_helpers) {
        // Each replacement waits for its own announcement in turn.
        if (helper->busyWith)
            replace(*helper);
    }
}
