#pragma once

#include "jobs/fileoutcome.h"
#include "jobs/workprotocol.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

class QProcess;

// A set of helper processes that convert files for a job, one file at a time each. The job thread
// drives them with blocking calls; a helper that dies, overruns its time limit or its memory cap is
// replaced and the file it held is reported Lost.
class HelperPool {
public:
    struct Options {
        QString program;  // the helper executable
        int helpers = 2;
        int timeLimitMs = 10 * 60 * 1000;    // for one file
        qint64 memoryCap = qint64(6) << 30;  // address space of one helper

        // Helpers of program (empty: vantorix-imagework beside the executable) with a time limit for
        // one file (0: the default).
        static Options of(const QString& program, int helpers, int timeLimitMs);
    };

    explicit HelperPool(Options options);
    ~HelperPool();
    HelperPool(const HelperPool&) = delete;
    HelperPool& operator=(const HelperPool&) = delete;

    // Starts the helper processes without waiting for them, so that they load the image library while
    // the job prepares its own work.
    void launch();
    // Launches the helpers unless that is done, and waits until each has announced itself; false when
    // none can work.
    bool start();

    bool hasIdle() const;
    // Hands the file to an idle helper.
    void dispatch(const WorkRequest& request);
    // True when the outcome of that file can be taken without waiting.
    bool isReady(quint64 id);
    // The outcome of a dispatched file, waiting for it as long as its time limit allows.
    FileOutcome take(quint64 id);
    // Ends all work in progress: busy helpers are stopped and replaced.
    void discardAll();

private:
    struct Helper;
    Helper* holding(quint64 id);
    void begin(Helper& helper);
    bool awaitAnnouncement(Helper& helper);
    bool launch(Helper& helper);
    void replace(Helper& helper);
    bool pump(Helper& helper, int waitMs);

    Options m_options;
    QTemporaryDir m_scratch;  // the helpers' scratch files; removed after the helpers have stopped
    int m_launches = 0;
    std::vector<std::unique_ptr<Helper>> m_helpers;
};
