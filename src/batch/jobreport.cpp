/*
 * Turns the outcome of a job run from the terminal into messages on standard error and an exit
 * status. It also supplies the shared text for a helper that could not start, and a log echo that
 * clears the progress line before each line it prints.
 */
#include "batch/jobreport.h"

#include "batch/consoleline.h"
#include "batch/interruptflag.h"
#include "batch/terminalprogress.h"

int reportJobEnd(const JobEnd& end, const QString& logPath) {
    // An unwritable log ends the report at once, so none of the other causes below is printed in
    // that case.
    if (!end.completed) {
        printLine(stderr,
                  QStringLiteral("vantorix-batch: the work log %1 could not be written; the job stopped")
                      .arg(logPath));
        return kExitSomeFailed;
    }
    if (!end.helperMissing.isEmpty())
        printLine(stderr, QStringLiteral("vantorix-batch: ") + end.helperMissing);
    if (!end.libraryBound)
        printLine(stderr, QStringLiteral("vantorix-batch: the FreeImage library could not be loaded; "
                                         "no file was opened"));
    if (end.imagesNotSaved > 0)
        printLine(stderr, QStringLiteral("vantorix-batch: %1 image(s) could not be saved; the first: %2")
                              .arg(QString::number(end.imagesNotSaved), end.firstNotSaved));
    // An interrupt outranks failed files: a run with failures that was also cancelled still ends
    // with 130.
    if (interruptRequested())
        return kExitInterrupted;
    // An unbound library fails the run only when there were files to open. For example, files 0
    // with filesFailed 0 ends with kExitDone even though libraryBound is false.
    return end.filesFailed == 0 && (end.libraryBound || end.files == 0) ? kExitDone : kExitSomeFailed;
}

QString helperMissingText(const QString& consequence) {
    return QStringLiteral("the helper vantorix-imagework could not be started; ") + consequence;
}

std::function<void(const QString&)> echoAbove(TerminalProgress& progress) {
    return [&progress](const QString& line) {
        progress.clear();
        printLine(stdout, line);
    };
}
