/*
 * Runs the print job from the terminal. It parses the request, opens the printer through the
 * printing module, runs PrnJob with a terminal host and a progress line, and turns the result into
 * an exit status. The module must already have been loaded by main, because printerModule::open
 * calls through the module's entry.
 */
#include "batch/printcommand.h"

#include "batch/consoleline.h"
#include "batch/interruptflag.h"
#include "batch/jobreport.h"
#include "batch/printerloader.h"
#include "batch/printrequest.h"
#include "batch/terminalhost.h"
#include "core/programfolder.h"
#include "jobs/printdevice.h"
#include "jobs/prnjob.h"

namespace {

QString noPrinterText(const QString& name) {
    return name.isEmpty() ? QStringLiteral(
                                "vantorix-batch print: there is no default printer; nothing was "
                                "printed (set one up, or name one with --printer)")
                          : QStringLiteral(
                                "vantorix-batch print: there is no printer named '%1'; nothing "
                                "was printed")
                                .arg(name);
}

}  // namespace

int runPrintCommand(const QStringList& args) {
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kPrintUsage, stdout);
        return kExitDone;
    }
    auto parsed = parsePrintRequest(args, programFolder());
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        printLine(stderr, QStringLiteral("vantorix-batch print: ") + error->reason);
        return kExitBadUsage;
    }
    PrintRequest& request = std::get<PrintRequest>(parsed);
    // An empty printer name asks for the default printer. A null device means no such printer
    // exists, which ends with the bad-usage status.
    const auto device = printerModule::open(request.printer);
    if (!device) {
        printLine(stderr, noPrinterText(request.printer));
        return kExitBadUsage;
    }

    TerminalProgress progress;
    TerminalPrnHost host(request.params, request.rows, progress);
    PrnJob::Setup setup;
    setup.logPath = request.logPath;
    if (!request.quiet)
        setup.echo = echoAbove(progress);
    // Until this call, Ctrl-C ends the process at once. From here on, the first Ctrl-C only makes
    // the job stop.
    installInterruptFlag();
    const PrnJobResult result = PrnJob(host, *device, setup).run();
    // Clearing the progress line lets the messages of reportJobEnd start at the left margin.
    progress.clear();
    // imagesNotSaved and firstNotSaved keep their defaults here, since the print job saves no
    // image.
    return reportJobEnd(
        {result.completed, result.libraryBound,
         result.helperMissing ? helperMissingText(QStringLiteral("the images were read in this process"))
                              : QString(),
         result.filesPrinted, result.filesFailed},
        request.logPath);
}
