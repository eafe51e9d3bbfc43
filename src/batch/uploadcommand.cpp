/*
 * Runs the upload command: it parses the arguments over the stored settings, lists the folder's
 * rows, runs the upload job through a terminal host and turns the result into messages and an exit
 * status. The host prints a line on standard output each time the started-file count changes,
 * clearing the progress line first, and keeps the byte progress on standard error. reportEnd
 * checks the endings in order, so a log failure outranks Ctrl-C, and Ctrl-C outranks an
 * unreachable host.
 */
#include "batch/uploadcommand.h"

#include "batch/consoleline.h"
#include "batch/failuretext.h"
#include "batch/interruptflag.h"
#include "batch/jobreport.h"
#include "batch/printablename.h"
#include "batch/rootrows.h"
#include "batch/storedupload.h"
#include "batch/terminalprogress.h"
#include "batch/uploadrequest.h"
#include "core/programfolder.h"
#include "core/writableplaces.h"

#include <cstdio>

namespace {

const QString kCommand = QStringLiteral("vantorix-batch upload: ");

// The job's host on a terminal: parameters and rows fixed in advance, Ctrl-C as Cancel, a line for each
// file started on standard output and its bytes drawn on standard error.
class TerminalUpHost : public UpJobHost {
public:
    TerminalUpHost(const UploadRequest& request, QList<ItemData> rows, TerminalProgress& progress)
        : m_request(request), m_rows(std::move(rows)), m_progress(progress) {}

    UpParams loadParams() override { return m_request.params; }
    QList<ItemData> loadRootItems() override { return m_rows; }
    void showStatus(const UpStatus& status) override {
        const QString name = printableName(status.CurrentFileName);
        // A file is announced only when FilesStarted differs from the last status seen, and not
        // with --quiet. The counter starts at 0, so a status with 0 files started prints nothing.
        if (status.FilesStarted != m_filesStarted && !m_request.quiet) {
            m_progress.clear();
            printLine(stdout, QStringLiteral("File %1 from %2 : %3")
                                  .arg(status.FilesStarted)
                                  .arg(status.FilesTotal)
                                  .arg(name));
        }
        m_filesStarted = status.FilesStarted;
        m_progress.show(status.FilesStarted, QStringLiteral("%1  %2 of %3 bytes")
                                                 .arg(name)
                                                 .arg(status.CurrentFileBytes)
                                                 .arg(status.CurrentFileSize));
    }
    bool cancelRequested() override { return interruptRequested(); }

private:
    // Refers to the caller's request, which must outlive the host; runUploadCommand keeps both in
    // its own scope.
    const UploadRequest& m_request;
    QList<ItemData> m_rows;
    TerminalProgress& m_progress;
    int m_filesStarted = 0;
};

// The first few refused files by name; the log names them all.
void reportRefused(const UpJobResult& result, const UploadRequest& request) {
    // With 8 refused files, five are named and a last line says "and 3 more", pointing at the work
    // log.
    constexpr qsizetype kNamed = 5;
    printLine(stderr, kCommand + QStringLiteral("%1 file(s) refused by the server were left out:")
                                     .arg(result.refused.size()));
    for (const RefusedFile& file : result.refused.mid(0, kNamed))
        printLine(stderr, QStringLiteral("  %1: %2").arg(printableName(file.path), printableName(file.reason)));
    if (result.refused.size() > kNamed)
        printLine(stderr, QStringLiteral("  and %1 more (see %2)").arg(result.refused.size() - kNamed).arg(request.logPath));
}

int reportEnd(const UpJobResult& result, const UploadRequest& request) {
    using Ending = UpJobResult::Ending;
    if (result.ending == Ending::LogFailed) {
        printLine(stderr,
                  kCommand + QStringLiteral("the work log %1 could not be written; the upload stopped")
                                 .arg(request.logPath));
        return kExitSomeFailed;
    }
    // Checked after the log failure but before the connection ending, so an interrupted run exits
    // with 130 unless the log could not be written.
    if (interruptRequested())
        return kExitInterrupted;
    // Only a connection failure with no reply from the server counts as unreachable. One the
    // server answered falls through to the general stopped-early message.
    if (result.ending == Ending::ConnectFailed && !result.error.fromServer()) {
        printLine(stderr, QStringLiteral("Host not found. Operation aborted."));
        return kExitUnreachable;
    }
    if (!result.refused.isEmpty())
        reportRefused(result, request);
    if (result.ending != Ending::Completed) {
        const QString doing = result.doing.isEmpty() ? QString() : QStringLiteral(" while ") + printableName(result.doing);
        printLine(stderr, kCommand + QStringLiteral("the upload stopped") + doing + QStringLiteral(": ") +
                              failureText(result.error));
        return kExitSomeFailed;
    }
    // A completed run still exits with 1 when the server refused any file.
    return result.refused.isEmpty() ? kExitDone : kExitSomeFailed;
}

}  // namespace

int runUploadCommand(const QStringList& args) {
    // Help is checked before parsing, so it works even next to arguments that would not parse.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUploadUsage, stdout);
        return kExitDone;
    }
    auto parsed =
        parseUploadRequest(args, programFolder(), storedUploadSettings(), fillStoredUploadPasswords);
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        printLine(stderr, kCommand + error->reason);
        return kExitBadUsage;
    }
    const UploadRequest& request = std::get<UploadRequest>(parsed);
    auto rows = rootRows(request.folder, request.params.Extensions, request.params.IncludeSubfolders,
                         request.allFiles, request.names);
    if (auto* error = std::get_if<UsageError>(&rows)) {
        printLine(stderr, kCommand + error->reason);
        return kExitBadUsage;
    }

    // The interrupt flag is installed only after the arguments and rows are checked, so Ctrl-C
    // before this point is not turned into a cancel.
    installInterruptFlag();
    TerminalProgress progress(QStringLiteral("files started"));
    TerminalUpHost host(request, std::get<QList<ItemData>>(rows), progress);
    UpJob::Setup setup;
    setup.logPath = request.logPath;
    setup.leftoversPath = workLogPath(QStringLiteral("upload-leftovers.json"));
    const UpJobResult result = UpJob(host, setup).run();
    // Cleared before reportEnd so that its messages do not land on the progress line.
    progress.clear();
    return reportEnd(result, request);
}
