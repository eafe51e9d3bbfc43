#pragma once

#include "jobs/fileoutcome.h"
#include "jobs/workprotocol.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

class QProcess;

// A set of helper processes that convert files for a job. The job thread drives them with blocking
// calls. A helper works on one file at a time and may hold further files waiting behind it, so that it
// goes on to the next file while the job is busy elsewhere. A helper that dies, overruns its time
// limit or its memory cap is replaced: the file it was working on is reported Lost, the files waiting
// behind it go to the replacement (NotStarted when none can be started).
class HelperPool {
public:
    struct Options {
        QString program;  // the helper executable
        int helpers = 2;
        int filesPerHelper = 2;              // one worked on, the others waiting in its input
        int timeLimitMs = 10 * 60 * 1000;    // for one file
        qint64 memoryCap = qint64(6) << 30;  // address space of one helper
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

    // True when some helper can take another file.
    bool hasRoom() const;
    // Hands the file to the helper holding the fewest files.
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
    void send(Helper& helper, const WorkRequest& request);
    void pump(Helper& helper, int waitMs);
    void recover(Helper& helper);

    Options m_options;
    QTemporaryDir m_scratch;  // the helpers' scratch files; removed after the helpers have stopped
    int m_launches = 0;
    std::vector<std::unique_ptr<Helper>> m_helpers;
    std::map<quint64, FileOutcome> m_answered;  // outcomes read and not yet taken
};
