/*
 * Runs one conversion job from its first log line to its totals. run opens the work log and hands
 * over to runLogged, which loads the parameters, launches helper processes and binds the image
 * library; convertAll then walks the folder and feeds each file to one ConversionStep. When
 * helpers started, a PooledWalkSink commits what they converted through the step. Otherwise a
 * DirectWalkSink converts each file in this process. The step, m_status and the run-file tally are
 * shared by the walk's callbacks. The single TIFF target is opened before the walk and closed
 * after it, and results are read only after closing.
 */
#include "jobs/convjob.h"

#include "core/logtime.h"
#include "jobs/batchwalker.h"
#include "jobs/conversionstep.h"
#include "jobs/freeimagelibrary.h"
#include "jobs/helperpool.h"
#include "jobs/outputnaming.h"
#include "jobs/pooledwalksink.h"

#include <QLocale>
#include <QThread>

namespace {
// The launched helpers once they have announced themselves; null when the files are converted here,
// one after the other.
std::unique_ptr<HelperPool> readyHelpers(std::unique_ptr<HelperPool> pool, const FreeImageApi* api,
                                         ConvJobResult& result) {
    // With no pool launched (one job) or no library bound here, the walk takes the direct path in
    // this process.
    if (!pool || !api)
        return nullptr;
    if (pool->start())
        return pool;
    // Helpers were launched but did not start; this is recorded so the caller can tell that the
    // files were converted in this process instead.
    result.helpersMissing = true;
    return nullptr;
}
}  // namespace

ConvJob::ConvJob(ConvJobHost& host, Setup setup) : m_host(host), m_setup(std::move(setup)) {}

ConvJobResult ConvJob::run() {
    ConvJobResult result;
    // runLogged sets result.completed only at its very end, so an early return for unreadable size
    // texts makes the body report false.
    result.completed = runWithWorkLog(m_log, m_setup.logPath, m_setup.echo, [&] {
        runLogged(result);
        return result.completed;
    });
    // m_status was handed to the walk's sinks, so its file count is read even when the run did not
    // complete.
    result.filesProcessed = m_status.files;
    return result;
}

void ConvJob::runLogged(ConvJobResult& result) {
    writeLineOrAbort(m_log, QStringLiteral("Image converter started at ") + logTimeAndDateNow());
    writeLineOrAbort(m_log, QStringLiteral("Preparing to convert..."));
    // An empty optional means a size text was not a number in the current locale; the run stops
    // here with completed left false and no further log line.
    const std::optional<ConvParams> params = convParamsFrom(m_host.loadParams(), QLocale());
    if (!params)
        return;
    writeLineOrAbort(m_log, QStringLiteral("Params loaded"));

    // The helpers bind the image library while this process binds its own.
    std::unique_ptr<HelperPool> pool = launchHelpers();
    // Candidates given in Setup win; an empty list falls back to the defaults derived from the
    // program folder.
    auto library = FreeImageLibrary::bind(m_setup.libraryCandidates.isEmpty()
                                              ? FreeImageLibrary::defaultCandidates(params->ProgramFolder)
                                              : m_setup.libraryCandidates);
    result.libraryBound = library != nullptr;
    // Without the library the walk still runs with a null api, and the step passes files over
    // without a word.
    if (library) {
        library->useSecondReader(SecondReader::moduleIn(params->ProgramFolder));
        writeLineOrAbort(m_log, QStringLiteral("Graphical library loaded"));
    }
    // A cancel before the walk skips conversion, but the closing lines and totals are still
    // written and completed is still set.
    if (!m_host.cancelRequested())
        convertAll(*params, library ? &library->api() : nullptr, std::move(pool), result);
    // Released only after convertAll has closed the TIFF target through it, and before "Graphical
    // library closed" is logged.
    library.reset();

    writeLineOrAbort(m_log, QStringLiteral("Graphical library closed"));
    writeLineOrAbort(m_log, QStringLiteral("Image converter stopped at ") + logTimeAndDateNow());
    writeLineOrAbort(m_log, QStringLiteral("Total images converted : ") + QString::number(m_status.files));
    if (result.imagesNotSaved > 0)
        writeLineOrAbort(m_log,
                         QStringLiteral("Images not saved : ") + QString::number(result.imagesNotSaved));
    // m_runFiles is set only by runFileFilter, so it is set only when convertAll ran and the
    // parameters carried this run's file list.
    if (m_runFiles) {
        result.runFiles = m_runFiles->counts();
        for (const QString& line : runFileTotals(*result.runFiles, QStringLiteral("download")))
            writeLineOrAbort(m_log, line);
    }
    // Set only here, after every total line is written; every earlier return leaves it false.
    result.completed = true;
}

void ConvJob::convertAll(const ConvParams& params, const FreeImageApi* api, std::unique_ptr<HelperPool> pool,
                         ConvJobResult& result) {
    m_host.showStatus(m_status);
    // Built once and shared by the step here and by the helpers' requests, so both resize and
    // encode alike.
    const ImageRecipe recipe = ImageRecipe::from(params, m_setup.preshrink);
    ConversionStep step(api, params, recipe, m_log);
    // Opened before the walk, so the images of every file are appended to the same target.
    if (params.SingleTiff)
        step.openTarget();
    const BatchWalker::Settings walk{
        .rootPath = params.RootPath,
        .extensions = params.Extensions,
        .includeSubfolders = params.IncludeSubfolders,
        .style = BatchWalker::PathStyle::Conversion,
        .outputFolder = params.RootPath.isEmpty() ? QString() : outputFolderPath(params.RootPath, params),
        .takesFile = runFileFilter(params)};
    // Ownership of the pool goes through readyHelpers and comes back only if the helpers started;
    // a null pool falls to the direct branch.
    if (pool = readyHelpers(std::move(pool), api, result); pool) {
        PooledWalkSink sink(
            m_host, m_log, m_status, *pool, params, recipe,
            [&](const WalkEntry& record, const FileOutcome& outcome) {
                // The first callback commits an outcome produced elsewhere; the second lets the
                // sink convert a file in this process instead.
                return step.commitOutcome(record, outcome);
            },
            [&](const WalkEntry& record) { return step.convertFile(record); });
        BatchWalker(sink, walk).walk(params.RootPath);
        // Called after the walk and before closeTarget, so whatever the sink still holds is
        // committed while the target is open.
        sink.finish();
        result.filesFailed += sink.filesFailed();
    } else {
        DirectWalkSink sink(m_host, m_log, m_status, [&](const WalkEntry& record) {
            // In the direct branch failures are counted here, one for each file the step did not
            // convert whole.
            if (!step.convertFile(record))
                ++result.filesFailed;
        });
        BatchWalker(sink, walk).walk(params.RootPath);
    }
    // Results are read after closing, because written() lists the single TIFF only once it has
    // been closed whole.
    step.closeTarget();
    result.outputsWritten = step.written();
    result.imagesNotSaved = step.imagesNotSaved();
    result.firstNotSaved = step.firstNotSaved();
}

std::function<bool(const WalkEntry&)> ConvJob::runFileFilter(const ConvParams& params) {
    // An empty function means no filter, so every file is taken.
    if (!params.ThisRunFiles)
        return {};
    m_runFiles.emplace(*params.ThisRunFiles, params.OnlyThisRunFiles);
    return [this](const WalkEntry& record) {
        // Each path is looked up once. ThisRun logs nothing, every other verdict names the file,
        // and only LeftOut rejects it, so an older file is still taken unless OnlyThisRunFiles was
        // set.
        const RunFileTally::Verdict verdict = m_runFiles->take(record.fullPath);
        if (verdict != RunFileTally::Verdict::ThisRun)
            writeLineOrAbort(m_log, runFileLine(verdict, record.fullPath));
        return verdict != RunFileTally::Verdict::LeftOut;
    };
}

std::unique_ptr<HelperPool> ConvJob::launchHelpers() const {
    // Zero asks for one helper per core: on an 8-core machine, 8 helpers. A value of 1, or a
    // one-core machine, means no pool at all.
    const int helpers = m_setup.jobs > 0 ? m_setup.jobs : QThread::idealThreadCount();
    if (helpers <= 1)
        return nullptr;
    auto pool = std::make_unique<HelperPool>(
        HelperPool::Options::of(m_setup.helperProgram, helpers, m_setup.helperTimeLimitMs));
    pool->launch();
    return pool;
}
