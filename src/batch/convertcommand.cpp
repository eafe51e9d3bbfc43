#include "batch/convertcommand.h"

#include "app/programfolder.h"
#include "batch/consoleline.h"
#include "batch/convertrequest.h"
#include "batch/interruptflag.h"
#include "batch/terminalconvhost.h"
#include "jobs/allocatortuning.h"
#include "jobs/convjob.h"

#include <cstdio>

namespace {

constexpr int kAllConverted = 0;
constexpr int kSomeFailed = 1;
constexpr int kBadUsage = 2;
constexpr int kInterrupted = 130;

int reportEnd(const ConvJobResult& result, const QString& logPath) {
    if (!result.completed) {
        printLine(stderr,
                  QStringLiteral("vantorix-batch: the work log %1 could not be written; the job stopped")
                      .arg(logPath));
        return kSomeFailed;
    }
    if (result.helpersMissing)
        printLine(stderr, QStringLiteral("vantorix-batch: the helper vantorix-imagework could not be started; "
                                         "the files were converted one after the other in this process"));
    if (!result.libraryBound)
        printLine(stderr, QStringLiteral("vantorix-batch: the FreeImage library could not be loaded; "
                                         "no file was opened"));
    if (interruptRequested())
        return kInterrupted;
    return result.filesFailed == 0 && (result.libraryBound || result.filesProcessed == 0) ? kAllConverted
                                                                                          : kSomeFailed;
}

}  // namespace

int runConvertCommand(const QStringList& args) {
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kConvertUsage, stdout);
        return kAllConverted;
    }
    auto parsed = parseConvertRequest(args, programFolder());
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        printLine(stderr, QStringLiteral("vantorix-batch convert: ") + error->reason);
        return kBadUsage;
    }
    ConvertRequest& request = std::get<ConvertRequest>(parsed);

    TerminalProgress progress;
    TerminalConvHost host(request.options, request.rows, progress);
    ConvJob::Setup setup;
    setup.logPath = request.logPath;
    setup.jobs = request.jobs;
    setup.preshrink = request.preshrink;
    if (!request.quiet) {
        setup.echo = [&progress](const QString& line) {
            progress.clear();
            printLine(stdout, line);
        };
    }
    installInterruptFlag();
    tuneAllocatorForImages();
    const ConvJobResult result = ConvJob(host, setup).run();
    progress.clear();
    return reportEnd(result, request.logPath);
}
