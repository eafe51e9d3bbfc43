#pragma once

#include "jobs/jobhost.h"
#include "jobs/printdevice.h"
#include "jobs/printimagesource.h"
#include "jobs/prnparams.h"

class WorkLog;

// The per-file work of the print job: opens a file (every page of a TIFF) and prints each image as a
// document of its own, laid out by the print options. Every step is logged; a log write that fails
// throws WorkLogFailure.
class PrintStep {
public:
    // source may be null: the library is not bound, and files are passed over without a word.
    PrintStep(PrintImageSource* source, const PrnParams& params, PrintDevice& device, WorkLog& log,
              WorkerStatus& status);

    // True when the file was opened and every image of it was sent to the printer.
    bool printFile(const PrnItemData& record);

private:
    bool printSingle(const PrnItemData& record, const PrintFileLook& look);
    bool printPages(const PrnItemData& record, const PrintFileLook& look);
    bool printImage(const PrnItemData& record, const PrintPicture& picture);
    void log(const QString& line);

    PrintImageSource* m_source;
    const PrnParams& m_params;
    PrintDevice& m_device;
    WorkLog& m_log;
    WorkerStatus& m_status;
};
