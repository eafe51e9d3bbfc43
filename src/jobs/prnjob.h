#pragma once

#include "core/worklog.h"
#include "jobs/freeimageapi.h"
#include "jobs/jobhost.h"
#include "jobs/printdevice.h"
#include "jobs/prnparams.h"

#include <QString>
#include <QStringList>

#include <memory>

class PrnJobHost : public WalkHost {
public:
    // The print options as the window holds them.
    virtual PrnParams loadParams() = 0;
};

// How one print run ended.
struct PrnJobResult {
    bool completed = false;  // false: the log failed
    int filesPrinted = 0;    // files handed to the print step
    int sheetsPrinted = 0;
    int filesFailed = 0;  // of those, files not opened or with an image that was not printed
    bool libraryBound = false;
    bool helperMissing = false;  // a helper was asked for but did not start: images read in this process
};

// One run of the print job, from opening its log to the totals line, printing to the device it is
// given. It reads the outside world only through its host.
class PrnJob {
public:
    struct Setup {
        QString logPath;                // prn_progress.log in the log folder, unless told otherwise
        QStringList libraryCandidates;  // empty: the library beside the executable, then the system's
        WorkLog::Echo echo;             // sees every log line written
        bool isolate = true;            // images are read in a helper process
        QString helperProgram;          // empty: vantorix-imagework beside the executable
        int helperTimeLimitMs = 0;      // for one image in the helper; 0: the default
        int pollIntervalMs = 250;       // between looks at a full printer queue
    };

    // Printing waits while the printer holds this many jobs or more.
    static constexpr int kQueueLimit = 5;
    // The most jobs a look at the queue counts.
    static constexpr int kQueueCountLimit = 15;

    PrnJob(PrnJobHost& host, PrintDevice& device, Setup setup);
    PrnJobResult run();

private:
    void runLogged(PrnJobResult& result);
    void printAll(const PrnParams& params, const FreeImageApi* api, PrnJobResult& result);
    std::unique_ptr<class HelperPool> startHelper(PrnJobResult& result) const;
    void waitForSpooler();

    PrnJobHost& m_host;
    PrintDevice& m_device;
    Setup m_setup;
    WorkLog m_log;
    WorkerStatus m_status;
};
