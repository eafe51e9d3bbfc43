/*
 * Runs a download from the terminal in three stages. The arguments are parsed over the stored
 * download settings, the remote folder is listed into rows, and DownJob runs over those rows
 * through TerminalDownHost. Each stage can end the command early with its own message and exit
 * status, and reportEnd turns the job's result into the final message and status. The session the
 * listing logged in with is handed to the job.
 */
#include "batch/downloadcommand.h"

#include "app/commandreport.h"
#include "batch/consoleline.h"
#include "batch/downloadrequest.h"
#include "batch/failuretext.h"
#include "batch/interruptflag.h"
#include "batch/jobreport.h"
#include "batch/printablename.h"
#include "batch/remoterowlisting.h"
#include "batch/storeddownload.h"
#include "batch/terminalprogress.h"
#include "core/programfolder.h"

#include <cstdio>

namespace {

// Prefix for the command's own messages on standard error.
const QString kCommand = QStringLiteral("vantorix-batch download: ");

// The job's host on a terminal: parameters fixed in advance, Ctrl-C as Cancel, the file in progress
// and its bytes drawn on standard error.
class TerminalDownHost : public DownJobHost {
public:
    TerminalDownHost(DownParams params, TerminalProgress& progress)
        : m_params(std::move(params)), m_progress(progress) {}

    DownParams loadParams() override { return m_params; }
    void showStatus(const DownStatus& status) override {
        // The count is the files started. The text names the current file, made printable, and its
        // bytes so far out of its size.
        m_progress.show(status.FilesStarted, QStringLiteral("%1  %2 of %3 bytes")
                                                 .arg(printableName(status.CurrentFileName))
                                                 .arg(status.CurrentFileBytes)
                                                 .arg(status.CurrentFileSize));
    }
    // Ctrl-C only sets the interrupt flag, and this is how the job sees it as a cancel.
    bool cancelRequested() override { return interruptRequested(); }
    // Told when the run has ended, with the folder's name.
    void downloadFolderMissing() override {}

private:
    DownParams m_params;
    TerminalProgress& m_progress;
};

// An empty folder means none was given or stored; absoluteClean in the request keeps it empty so
// this case can be told apart.
QString folderProblem(const QString& folder) {
    return folder.isEmpty() ? QStringLiteral("no download folder is set (give one with --to DIR)")
                            : QStringLiteral("the download folder %1 does not exist and cannot be created")
                                  .arg(printableName(folder));
}

// A lost connection reports its own cause; any other failure goes through failureText.
QString stopCause(const DownJobResult& result) {
    return result.connectionLost ? printableName(result.cause) : failureText(result.error);
}

// "2 file(s) and 1 folder(s) not downloaded" after lead, or nothing when the run left nothing.
QString notDownloaded(const DownJobResult& result, const QString& lead) {
    if (result.filesNotDownloaded == 0 && result.foldersNotCopied == 0)
        return QString();
    return lead + transferCountText(result.filesNotDownloaded, result.foldersNotCopied) +
           QStringLiteral(" not downloaded");
}

int reportEnd(const DownJobResult& result, const DownloadRequest& request) {
    using Ending = DownJobResult::Ending;
    // A log failure is reported first, even when Ctrl-C was pressed.
    if (result.ending == Ending::LogFailed) {
        printLine(stderr,
                  kCommand + QStringLiteral("the work log %1 could not be written; the download stopped")
                                 .arg(request.logPath));
        return kExitSomeFailed;
    }
    // Otherwise an interrupt wins over every other ending and prints nothing.
    if (interruptRequested())
        return kExitInterrupted;
    switch (result.ending) {
        case Ending::FolderUnusable:
            printLine(stderr, kCommand + folderProblem(request.params.DownloadFolder));
            return kExitBadUsage;
        case Ending::ConnectFailed:
            // Without a server reply the host could not be reached, so the fixed message and the
            // unreachable status are used. A server's refusal falls through and is reported like a
            // failed transfer.
            if (!result.error.fromServer()) {
                printLine(stderr, QStringLiteral("Host not found. Operation aborted."));
                return kExitUnreachable;
            }
            [[fallthrough]];
        case Ending::FtpFailed:
            printLine(stderr, kCommand + QStringLiteral("the download stopped: ") + stopCause(result) +
                                  notDownloaded(result, QStringLiteral("; ")));
            return kExitSomeFailed;
        default:
            break;
    }
    // Any other ending is judged by the counts alone.
    if (result.filesNotDownloaded == 0 && result.foldersNotCopied == 0)
        return kExitDone;
    printLine(stderr, kCommand + notDownloaded(result, QString()));
    return kExitSomeFailed;
}

// Prints each log line on standard output, names from the server made safe for the terminal.
WorkLog::Echo echoAboveSafely(TerminalProgress& progress) {
    // progress is held by reference, so it must outlive the job. It is cleared first so the log
    // text does not run into the progress line.
    return [&progress](const QString& line) {
        progress.clear();
        printLine(stdout, printableName(line));
    };
}

}  // namespace

int runDownloadCommand(const QStringList& args) {
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kDownloadUsage, stdout);
        return kExitDone;
    }
    // The stored settings are the base, and fillStoredDownloadPasswords supplies the passwords
    // still missing after the options are applied.
    auto parsed =
        parseDownloadRequest(args, programFolder(), storedDownloadSettings(), fillStoredDownloadPasswords);
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        printLine(stderr, kCommand + error->reason);
        return kExitBadUsage;
    }
    const DownloadRequest& request = std::get<DownloadRequest>(parsed);

    installInterruptFlag();
    // The flag is installed before listing, so a Ctrl-C during the listing can stop it.
    auto listed = listRemoteRows(request, [] { return interruptRequested(); });
    if (auto* error = std::get_if<UsageError>(&listed)) {
        printLine(stderr, kCommand + error->reason);
        return kExitBadUsage;
    }
    if (auto* failure = std::get_if<ListingFailure>(&listed)) {
        if (interruptRequested())
            return kExitInterrupted;
        // An unreachable host's reason is printed bare, like reportEnd's host-not-found line;
        // other reasons get the command prefix.
        printLine(stderr,
                  failure->exitCode == kExitUnreachable ? failure->reason : kCommand + failure->reason);
        return failure->exitCode;
    }

    TerminalProgress progress(QStringLiteral("files started"));
    TerminalDownHost host(request.params, progress);
    DownJob::Setup setup;
    setup.logPath = request.logPath;
    if (!request.quiet)
        setup.echo = echoAboveSafely(progress);
    RemoteListing& listing = std::get<RemoteListing>(listed);
    // The job gets the session the listing opened. listed lives until the function returns, so the
    // pointer stays valid for the whole run.
    setup.loggedIn = listing.session.get();
    const DownJobResult result = DownJob(host, listing.rows, setup).run();
    progress.clear();
    return reportEnd(result, request);
}
