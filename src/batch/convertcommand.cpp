/*
 * Runs a conversion from the terminal. The arguments become a checked request, a terminal host and
 * job setup are built from it, and the job runs to its end. Its counts then become the printed
 * summary and the exit status.
 */
#include "batch/convertcommand.h"

#include "batch/consoleline.h"
#include "batch/convertrequest.h"
#include "batch/interruptflag.h"
#include "batch/jobreport.h"
#include "batch/terminalhost.h"
#include "core/programfolder.h"
#include "jobs/allocatortuning.h"
#include "jobs/convjob.h"

#include <cstdio>

int runConvertCommand(const QStringList& args) {
    // Help is looked for before parsing, so it works even beside otherwise bad arguments.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kConvertUsage, stdout);
        return kExitDone;
    }
    auto parsed = parseConvertRequest(args, programFolder());
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        printLine(stderr, QStringLiteral("vantorix-batch convert: ") + error->reason);
        return kExitBadUsage;
    }
    ConvertRequest& request = std::get<ConvertRequest>(parsed);

    TerminalProgress progress;
    TerminalConvHost host(request.options, request.rows, progress);
    ConvJob::Setup setup;
    setup.logPath = request.logPath;
    setup.jobs = request.jobs;
    setup.preshrink = request.preshrink;
    if (!request.quiet)
        setup.echo = echoAbove(progress);
    // From here on a first Ctrl-C only sets the interrupt flag instead of ending the process.
    installInterruptFlag();
    tuneAllocatorForImages();
    const ConvJobResult result = ConvJob(host, setup).run();
    // The progress line is wiped so the summary starts on a clean line.
    progress.clear();
    return reportJobEnd(
        {result.completed, result.libraryBound,
         result.helpersMissing ? helperMissingText(QStringLiteral(
                                     "the files were converted one after the other in this process"))
                               : QString(),
         result.filesProcessed, result.filesFailed, result.imagesNotSaved, result.firstNotSaved},
        request.logPath);
}
