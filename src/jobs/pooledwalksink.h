#pragma once

#include "jobs/helperpool.h"
#include "jobs/imageprep.h"
#include "jobs/walksink.h"

#include <deque>
#include <functional>

// Runs the conversion of files ahead of the walk in helper processes, and replays everything the walk
// did in walk order: log lines, statuses, cancel checks and, for each file, its commit (outputs
// renamed into place, its log lines, its count). What the log, the outputs and the window show is
// what converting one file after the other gives. At most one file per helper is in flight.
class PooledWalkSink : public WalkSink {
public:
    // Writes a file's outcome in place of converting it; false when the file failed.
    using Commit = std::function<bool(const WalkEntry& record, const FileOutcome& outcome)>;
    // Converts a file in this process, for when no helper is left to take it; false when it failed.
    using ConvertHere = std::function<bool(const WalkEntry& record)>;

    PooledWalkSink(WalkHost& host, WorkLog& log, WorkerStatus& status, HelperPool& pool,
                   const ConvParams& params, const ImageRecipe& recipe, Commit commit,
                   ConvertHere convertHere);

    QList<ItemData> rootItems() override { return m_host.loadRootItems(); }
    void logLine(const QString& line) override;
    void showStatus(const std::optional<QString>& text) override;
    bool cancelPoint() override;
    void handFile(const WalkEntry& record) override;
    void beforeListing(const QString& path) override;

    // Replays what is left, waiting for every file still in flight.
    void finish();
    int filesFailed() const { return m_failed; }

private:
    struct Event {
        enum class Kind { Log, Status, CancelPoint, File } kind;
        std::optional<QString> text;
        WalkEntry record;
        quint64 id = 0;
        QString outputFolder;
        bool dispatched = false;  // a helper has it; otherwise it is converted here at its turn
    };

    void enqueue(Event event);
    // Replays events from the front; without waiting, it stops at a file whose outcome is not in yet.
    void replay(bool wait, bool untilFirstFile = false);
    bool replayEvent(const Event& event, bool wait);
    void stopAll();
    bool hasDispatchedPending() const;

    WalkHost& m_host;
    WorkLog& m_log;
    WorkerStatus& m_status;
    HelperPool& m_pool;
    const ConvParams& m_params;
    ImageRecipe m_recipe;
    Commit m_commit;
    ConvertHere m_convertHere;
    std::deque<Event> m_pending;
    quint64 m_nextId = 1;
    bool m_stopped = false;
    int m_failed = 0;
};
