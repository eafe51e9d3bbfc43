/*
 * Runs a print job with the work log open. It loads the print options, binds the image library,
 * walks the chosen folder, prints each file found and then logs the totals. Files are read through
 * one helper process when isolation is asked for and the helper starts. Otherwise they are read in
 * this process, and they are not read at all when the library cannot be bound. Before each file
 * the job waits until the printer queue is below its limit.
 */
#include "jobs/prnjob.h"

#include "core/logtime.h"
#include "jobs/batchwalker.h"
#include "jobs/freeimagelibrary.h"
#include "jobs/helperpool.h"
#include "jobs/printoutcome.h"
#include "jobs/printstep.h"

#include <QThread>

PrnJob::PrnJob(PrnJobHost& host, PrintDevice& device, Setup setup)
    : m_host(host), m_device(device), m_setup(std::move(setup)) {}

PrnJobResult PrnJob::run() {
    PrnJobResult result;
    m_status.spoolerJobs = 0;
    // The lambda reports completed, which runLogged sets only after its last log line.
    result.completed = runWithWorkLog(m_log, m_setup.logPath, m_setup.echo, [&] {
        runLogged(result);
        return result.completed;
    });
    // The counts come from the status even when the run ended early.
    result.filesPrinted = m_status.files;
    result.sheetsPrinted = m_status.sheets;
    return result;
}

void PrnJob::runLogged(PrnJobResult& result) {
    writeLineOrAbort(m_log, QStringLiteral("Printing started at ") + logTimeAndDateNow());
    writeLineOrAbort(m_log, QStringLiteral("Preparing to Print..."));
    const PrnParams params = m_host.loadParams();
    writeLineOrAbort(m_log, QStringLiteral("Params loaded"));

    // Candidates given in the setup take the place of the defaults from the program folder.
    auto library = FreeImageLibrary::bind(m_setup.libraryCandidates.isEmpty()
                                              ? FreeImageLibrary::defaultCandidates(params.ProgramFolder)
                                              : m_setup.libraryCandidates);
    result.libraryBound = library != nullptr;
    if (library) {
        library->useSecondReader(SecondReader::moduleIn(params.ProgramFolder));
        writeLineOrAbort(m_log, QStringLiteral("Graphical library loaded"));
    }
    // A cancel before the walk skips printing, but the closing lines are still logged.
    if (!m_host.cancelRequested())
        printAll(params, library ? &library->api() : nullptr, result);
    // The pool and source that used the library are gone once printAll returns, before the library
    // is released here.
    library.reset();

    writeLineOrAbort(m_log, QStringLiteral("Graphical library closed"));
    writeLineOrAbort(m_log, QStringLiteral("Printing stopped at ") + logTimeAndDateNow());
    writeLineOrAbort(m_log, QStringLiteral("Total files printed : ") + QString::number(m_status.files));
    result.completed = true;
}

void PrnJob::printAll(const PrnParams& params, const FreeImageApi* api, PrnJobResult& result) {
    m_host.showStatus(m_status);
    // A pool needs the library. With neither a pool nor a library, source stays null and PrintStep
    // passes every file over.
    std::unique_ptr<HelperPool> pool = api && m_setup.isolate ? startHelper(result) : nullptr;
    std::unique_ptr<PrintImageSource> source;
    if (pool)
        source = std::make_unique<HelperPrintImageSource>(*pool, *api);
    else if (api)
        source = std::make_unique<LocalPrintImageSource>(*api);
    PrintStep step(source.get(), params, m_device, m_log, m_status);
    DirectWalkSink sink(m_host, m_log, m_status, [&](const PrnItemData& record) {
        waitForSpooler();
        if (!step.printFile(record))
            ++result.filesFailed;
    });
    const BatchWalker::Settings walk{
        params.RootPath, params.Extensions, params.IncludeSubfolders, BatchWalker::PathStyle::Print, {}, {}};
    BatchWalker(sink, walk).walk(params.RootPath);
}

// One helper reads the images, one at a time and in order, so that a decoder crash costs one file.
std::unique_ptr<HelperPool> PrnJob::startHelper(PrnJobResult& result) const {
    auto pool = std::make_unique<HelperPool>(
        HelperPool::Options::of(m_setup.helperProgram, 1, m_setup.helperTimeLimitMs));
    if (pool->start())
        return pool;
    // A helper that does not start is noted, and files are then read in this process.
    result.helperMissing = true;
    return nullptr;
}

// Keeps the printer's queue short: before each file, wait while it holds kQueueLimit jobs or more.
// A cancel request ends the wait; the file is still printed and the walk stops after it.
void PrnJob::waitForSpooler() {
    m_status.spoolerJobs = m_device.countQueue(kQueueCountLimit);
    // Starts from the count read just before the loop, so a short queue lets the file go without
    // sleeping.
    while (m_status.spoolerJobs >= kQueueLimit && !m_host.cancelRequested()) {
        m_status.text = QStringLiteral("Waiting for printer");
        m_host.showStatus(m_status);
        QThread::msleep(ulong(m_setup.pollIntervalMs));
        m_status.spoolerJobs = m_device.countQueue(kQueueCountLimit);
    }
}
