/*
 * Runs one upload. It reads the host's parameters and root rows, counts the files, connects,
 * enters the upload folder, lists it and then hands each checked entry to UpSteps, logging around
 * the work. The outcome goes into UpJobResult: endEarly sets the ending and cause at the first
 * failure, and runLogged records Completed only when nothing ended the run early. The session's
 * waits poll UpSteps for a cancel, and transfer progress is routed to it only after the listing.
 */
#include "ftp/upjob.h"

#include "core/logtime.h"
#include "core/runfiles.h"
#include "ftp/ftpfailurecause.h"
#include "ftp/ftpsession.h"
#include "ftp/upsteps.h"

#include <QFileInfo>

namespace {

// Rows carry only the low 32 bits of a size; the file itself tells all 64.
FTPItemData entryFor(const ItemData& row) {
    // Folders get size 0. A positive FullSize wins; otherwise the local file is asked, which
    // covers rows that left FullSize unset.
    const qint64 size = !row.IsFile ? 0 : row.FullSize > 0 ? row.FullSize : QFileInfo(row.FullPath).size();
    return {row.Marked, row.Name, row.FullPath, row.Ext, row.IsFile, size};
}

// The rows in order; false when a step failed and the run ends.
bool uploadEntries(TFTPSession& session, UpSteps& steps, const QList<FTPItemData>& entries,
                   bool includeSubfolders) {
    for (const FTPItemData& entry : entries) {
        // A lost connection or a cancel ends the loop with true. The step did not fail, and
        // runLogged works out the ending.
        if (!session.IsConnected() || steps.cancelled())
            break;
        if (!entry.Checked)
            continue;
        // A folder can fail the run only when sub-folders are included; otherwise it is passed
        // over.
        if (entry.IsFile ? !steps.fileStep(entry) : includeSubfolders && !steps.folderStep(entry))
            return false;
    }
    return true;
}

}  // namespace

UpJob::UpJob(UpJobHost& host, Setup setup) : m_host(host), m_setup(std::move(setup)) {}

UpJobResult UpJob::run() {
    UpJobResult result;
    // The work's own failures go into result, so the lambda always returns true. A false from
    // runWithWorkLog is recorded as LogFailed.
    const bool logged = runWithWorkLog(m_log, m_setup.logPath, m_setup.echo, [&] {
        runLogged(result);
        return true;
    });
    if (!logged)
        result.ending = UpJobResult::Ending::LogFailed;
    return result;
}

void UpJob::runLogged(UpJobResult& result) {
    using Ending = UpJobResult::Ending;
    writeLineOrAbort(m_log, QStringLiteral("Upload started at ") + logTimeAndDateNow());
    const UpParams params = m_host.loadParams();
    QList<FTPItemData> entries;
    for (const ItemData& row : m_host.loadRootItems())
        entries << entryFor(row);

    TFTPSession session;
    session.applySettings(params.Connection);
    session.setTimeLimits(m_setup.timeLimits);
    LeftoverLedger ledger(m_setup.leftoversPath);
    UpSteps steps(session, m_log, m_host, params, result, ledger);
    // The cancel check holds steps by reference; steps and session both live until the end of this
    // function.
    session.setCancelCheck([&steps] { return steps.waitsCutShort(); });
    writeLineOrAbort(m_log, QStringLiteral("Server : %1:%2").arg(session.host()).arg(session.port()));
    writeLineOrAbort(m_log, QStringLiteral("Remote folder : ") + params.Connection.RemotePath);

    if (params.ThisRunFiles)
        logRunFiles(m_log, steps.walk().filePaths(entries), *params.ThisRunFiles, QStringLiteral("conversion"),
                    params.OnlyThisRunFiles);
    result.filesTotal = steps.walk().countFiles(entries);
    steps.setFilesTotal(result.filesTotal);
    // A cancel seen while counting would only cut the connect short.
    if (!steps.cancelled() && connectAndEnter(session, steps, result) && !steps.cancelled()) {
        if (!steps.listRemoteFolder()) {
            endFailed(session, result, QStringLiteral("listing the remote folder"));
        } else {
            session.setOnTransferProgress([&steps](qint64 bytes) { steps.onProgress(bytes); });
            if (!uploadEntries(session, steps, entries, params.IncludeSubfolders)) {
                endFailed(session, result, result.doing);
                // endFailed runs first, so the cause comes from the step's error before the ledger
                // is settled.
                steps.settleAfterLostConnection();
            }
        }
    }
    session.Disconnect();
    // A cancel between files has set no cause yet. endEarly gives it one with an empty doing, and
    // the ending stays Completed.
    if (result.cancelled && !result.endedEarly())
        endEarly(result, Ending::Completed, QString());
    else if (!result.endedEarly())
        result.ending = Ending::Completed;
    writeLineOrAbort(m_log, QStringLiteral("Upload stopped at ") + logTimeAndDateNow());
}

// With no upload folder the session stays in the login folder: an empty CWD is refused by some servers.
bool UpJob::connectAndEnter(TFTPSession& session, UpSteps& steps, UpJobResult& result) {
    if (!session.Connect()) {
        // The session's error is copied because endEarly derives the cause from result.error.
        result.error = session.error();
        endEarly(result, UpJobResult::Ending::ConnectFailed,
                 QStringLiteral("connecting to %1:%2").arg(session.host()).arg(session.port()));
        return false;
    }
    if (!steps.enterUploadFolder()) {
        // result.doing is passed as it stands, as it was when enterUploadFolder returned.
        endFailed(session, result, result.doing);
        return false;
    }
    return true;
}

void UpJob::endEarly(UpJobResult& result, UpJobResult::Ending ending, const QString& doing, bool serverGone) {
    result.ending = ending;
    result.doing = doing;
    // A server that hung up gets the lost-connection cause; otherwise the cause comes from the
    // error and from whether a cancel was asked for.
    result.cause = serverGone ? lostConnectionCause(result.error) : jobStopCause(result.error, result.cancelled);
    writeLineOrAbort(m_log, endedEarlyLine(QStringLiteral("Upload"), doing, result.cause));
}

// A server that went away is named as such before whatever it said last.
void UpJob::endFailed(const TFTPSession& session, UpJobResult& result, const QString& doing) {
    // A cancelled run is never put down to the server going away.
    endEarly(result, UpJobResult::Ending::FtpFailed, doing,
             !result.cancelled && serverHungUp(session, result.error));
}
