#pragma once

#include "core/runfiles.h"
#include "core/worklog.h"
#include "jobs/freeimageapi.h"
#include "jobs/helperpool.h"
#include "jobs/jobhost.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// How one conversion run ended.
struct ConvJobResult {
    bool completed = false;  // false: the log failed or the size texts were not numbers
    int filesProcessed = 0;  // files handed to the conversion step
    int filesFailed = 0;     // of those, files not opened or with an image that was not written
    bool libraryBound = false;
    bool helpersMissing = false;  // helpers were asked for but none started: converted in this process
    QStringList outputsWritten;   // the files this run wrote
    int imagesNotSaved = 0;       // images and pages logged as "Saving image fail"
    QString firstNotSaved;        // the first of them and why: "path: cause"
    // With the files of this run's download given: how many came from it and how many were there before.
    std::optional<RunFileCounts> runFiles;
};

// One run of the conversion job, from opening its log to the totals line. It reads the outside world
// only through its host, so a progress window and a terminal drive the same code.
class ConvJob {
public:
    struct Setup {
        QString logPath;                // progress.log in the log folder, unless told otherwise
        QStringList libraryCandidates;  // empty: the library beside the executable, then the system's
        WorkLog::Echo echo;             // sees every log line written
        bool preshrink = true;          // JPEGs scaled down may be decoded at a reduced scale
        int jobs = 1;                   // helper processes converting ahead; 0: one per core; 1: none
        QString helperProgram;          // empty: vantorix-imagework beside the executable
        int helperTimeLimitMs = 0;      // for one file in a helper; 0: the pool's default
    };

    ConvJob(ConvJobHost& host, Setup setup);
    ConvJobResult run();

private:
    void runLogged(ConvJobResult& result);
    void convertAll(const ConvParams& params, const FreeImageApi* api, std::unique_ptr<HelperPool> pool,
                    ConvJobResult& result);
    // The helper processes, launched; null when the job converts in this process.
    std::unique_ptr<HelperPool> launchHelpers() const;
    // Without a list of this run's files every file is taken; with one, each file from before the run
    // is named in the log, and left out when the job takes this run's files only.
    std::function<bool(const WalkEntry&)> runFileFilter(const ConvParams& params);

    ConvJobHost& m_host;
    Setup m_setup;
    WorkLog m_log;
    WorkerStatus m_status;
    std::optional<RunFileTally> m_runFiles;
};
