#pragma once

#include "core/itemdata.h"
#include "jobs/convparams.h"

#include <QList>
#include <QString>

// What a worker publishes to its progress window.
struct WorkerStatus {
    QString text;         // "Converting : /path", "Scanning : /path", ...
    int files = 0;        // files handed to the file step
    int sheets = 0;       // printing only
    int spoolerJobs = 0;  // printing only
};

// The worker's only window on the outside world. A progress window implements it with calls that
// run on the GUI thread while the worker waits; tests and the command line implement it directly.
class WalkHost {
public:
    virtual ~WalkHost() = default;
    // The rows of the main list, in their order.
    virtual QList<ItemData> loadRootItems() = 0;
    virtual void showStatus(const WorkerStatus& status) = 0;
    // Polled between files and between listed entries; a file in progress is always finished.
    virtual bool cancelRequested() = 0;
};

class ConvJobHost : public WalkHost {
public:
    // The conversion options as the window holds them.
    virtual ConvOptions loadParams() = 0;
};
