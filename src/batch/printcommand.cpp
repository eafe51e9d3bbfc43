#include "batch/printcommand.h"

#include "app/programfolder.h"
#include "batch/consoleline.h"
#include "batch/interruptflag.h"
#include "batch/printrequest.h"
#include "batch/terminalprnhost.h"
#include "jobs/cupsprintdevice.h"
#include "jobs/prnjob.h"

namespace {

constexpr int kAllPrinted = 0;
constexpr int kSomeFailed = 1;
constexpr int kBadUsage = 2;
constexpr int kInterrupted = 130;

int reportEnd(const PrnJobResult& result, const QString& logPath) {
    if (!result.completed) {
        printLine(stderr,
                  QStringLiteral("vantorix-batch: the work log %1 could not be written; the job stopped")
                      .arg(logPath));
        return kSomeFailed;
    }
    if (result.helperMissing)
        printLine(stderr, QStringLiteral("vantorix-batch: the helper vantorix-imagework could not be started; "
                                         "the images were read in this process"));
    if (!result.libraryBound)
        printLine(stderr, QStringLiteral("vantorix-batch: the FreeImage library could not be loaded; "
                                         "no file was opened"));
    if (interruptRequested())
        return kInterrupted;
    return result.filesFailed == 0 && (result.libraryBound || result.filesPrinted == 0) ? kAllPrinted
                                                                                        : kSomeFailed;
}

QString noPrinterText(const QString& name) {
    return name.isEmpty() ? QStringLiteral("vantorix-batch print: there is no default printer; nothing was "
                                           "printed (set one up, or name one with --printer)")
                          : QStringLiteral("vantorix-batch print: there is no printer named '%1'; nothing "
                                           "was printed")
                                .arg(name);
}

}  // namespace

int runPrintCommand(const QStringList& args) {
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kPrintUsage, stdout);
        return kAllPrinted;
    }
    auto parsed = parsePrintRequest(args, programFolder());
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        printLine(stderr, QStringLiteral("vantorix-batch print: ") + error->reason);
        return kBadUsage;
    }
    PrintRequest& request = std::get<PrintRequest>(parsed);
    const auto device = CupsPrintDevice::open(request.printer);
    if (!device) {
        printLine(stderr, noPrinterText(request.printer));
        return kBadUsage;
    }

    TerminalProgress progress;
    TerminalPrnHost host(request.params, request.rows, progress);
    PrnJob::Setup setup;
    setup.logPath = request.logPath;
    if (!request.quiet) {
        setup.echo = [&progress](const QString& line) {
            progress.clear();
            printLine(stdout, line);
        };
    }
    installInterruptFlag();
    const PrnJobResult result = PrnJob(host, *device, setup).run();
    progress.clear();
    return reportEnd(result, request.logPath);
}
