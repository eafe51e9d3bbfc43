#pragma once

#include "core/itemdata.h"
#include "jobs/convparams.h"
#include "jobs/jobhost.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class WorkLog;

// Where a batch walk sends what it does, in walk order: log lines, status updates, cancel checks and
// the files it finds. A job that converts files ahead of time replays them in this order later.
class WalkSink {
public:
    virtual ~WalkSink() = default;
    virtual QList<ItemData> rootItems() = 0;
    // A log write that fails throws WorkLogFailure.
    virtual void logLine(const QString& line) = 0;
    // Publishes the status, with a new text when one is given.
    virtual void showStatus(const std::optional<QString>& text = std::nullopt) = 0;
    // A point at which a pending cancel request stops the walk; true when it does.
    virtual bool cancelPoint() = 0;
    // A file for the job's step; it counts whatever the step achieves.
    virtual void handFile(const WalkEntry& record) = 0;
    // The walk is about to list a folder.
    virtual void beforeListing(const QString& path) { Q_UNUSED(path); }
};

// Does everything at once: the host's calls, the log, and the file step.
class DirectWalkSink : public WalkSink {
public:
    using FileStep = std::function<void(const WalkEntry& record)>;
    DirectWalkSink(WalkHost& host, WorkLog& log, WorkerStatus& status, FileStep step);

    QList<ItemData> rootItems() override { return m_host.loadRootItems(); }
    void logLine(const QString& line) override;
    void showStatus(const std::optional<QString>& text) override;
    bool cancelPoint() override { return m_host.cancelRequested(); }
    void handFile(const WalkEntry& record) override;

private:
    WalkHost& m_host;
    WorkLog& m_log;
    WorkerStatus& m_status;
    FileStep m_step;
};
