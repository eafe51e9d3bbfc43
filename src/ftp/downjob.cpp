/*
 * DownJob turns the main list's rows into FTP items, and run frames all of its work in the log.
 * runLogged loads the parameters from the host and uses either the given logged-in session or a
 * session of its own. It writes the header, checks the download folder, connects, enters the
 * remote folder and hands each marked row to DownSteps. Every early end goes through endEarly,
 * which sets ending, doing and cause and logs one line. A failed log write throws out of
 * runLogged. Whatever the ending, countRowsNotReached then counts the marked rows from m_nextRow
 * on.
 */
#include "ftp/downjob.h"

#include "core/ensurefolder.h"
#include "core/logtime.h"
#include "ftp/downsteps.h"
#include "ftp/ftpfailurecause.h"
#include "ftp/ftpsession.h"

#include <QScopeGuard>

namespace {

// How long a server that refused the last command is given to close the connection behind it.

// Remote rows carry the listed size whole; other rows only its low 32 bits, read unsigned.
FTPItemData itemFor(const ItemData& row) {
    // A row with no FullSize falls back to Size: for example, FullSize 0 and Size -1 gives
    // 4294967295.
    const qint64 size = row.FullSize > 0 ? row.FullSize : qint64(quint32(row.Size));
    return {row.Marked, row.Name, row.FullPath, row.Ext, row.IsFile, size};
}

}  // namespace

DownJob::DownJob(DownJobHost& host, const QList<ItemData>& rows, Setup setup)
    : m_host(host), m_setup(std::move(setup)) {
    for (const ItemData& row : rows)
        m_items << itemFor(row);
}

DownJobResult DownJob::run() {
    DownJobResult result;
    // The lambda always returns true, so logged is false only when the log failed to open, a write
    // threw or close failed.
    const bool logged = runWithWorkLog(m_log, m_setup.logPath, m_setup.echo, [&] {
        runLogged(result);
        return true;
    });
    if (!logged)
        result.ending = DownJobResult::Ending::LogFailed;
    // This runs after the log is closed, on every ending. If the log never opened, m_params is
    // still default-built and m_nextRow is 0.
    countRowsNotReached(m_params, result);
    return result;
}

void DownJob::runLogged(DownJobResult& result) {
    using Ending = DownJobResult::Ending;
    writeLineOrAbort(m_log, QStringLiteral("Download started at ") + logTimeAndDateNow());
    writeLineOrAbort(m_log, QStringLiteral("Preparing to Download..."));
    m_params = m_host.loadParams();
    const DownParams& params = m_params;
    TFTPSession ownSession;
    // The job's own session is used only when Setup gave no logged-in session.
    TFTPSession& session = m_setup.loggedIn ? *m_setup.loggedIn : ownSession;
    session.applySettings(params.Connection);
    session.setTimeLimits(m_setup.timeLimits);
    DownSteps steps(session, m_log, m_host, params, result);
    // This lets the session's waits end as soon as the host asks to cancel.
    session.setCancelCheck([&steps] { return steps.cancelled(); });
    // The guard runs on every exit from runLogged, early returns and a thrown WorkLogFailure
    // included. Declared after steps, it runs before steps is destroyed.
    const auto durable = qScopeGuard([&steps] { steps.makeFetchedDurable(); });

    const bool folderUsable = ensureFolder(params.DownloadFolder);
    writeHeader(params, folderUsable);
    // When the folder cannot be made, nothing is connected, but the stop line is still written.
    if (!folderUsable) {
        m_host.downloadFolderMissing();
        result.error = {TFTPError::Kind::Local, QStringLiteral("the download folder cannot be made")};
        endEarly(result, Ending::FolderUnusable, QString());
        writeStopLine();
        return;
    }
    if (!connectAndEnter(session, params.RemoteFolder, result))
        return;
    // A session that is no longer connected, or a cancel before the rows, skips downloadRows and
    // still ends as Completed.
    if (session.IsConnected() && !steps.cancelled()) {
        session.setOnTransferProgress([&steps](qint64 bytes) { steps.onProgress(bytes); });
        if (!downloadRows(session, steps, params)) {
            // A lost connection is checked only when a step failed; a cancel is never counted as a
            // hang-up.
            noteLostConnection(session, result);
            endEarly(result, Ending::FtpFailed, result.doing);
            return;
        }
        session.Disconnect();
    }
    result.ending = Ending::Completed;
    // A cancel between files keeps Completed but fills cause with an empty doing, so endedEarly()
    // is true.
    if (result.cancelled)
        endEarly(result, Ending::Completed, QString());
    writeStopLine();
}

void DownJob::endEarly(DownJobResult& result, DownJobResult::Ending ending, const QString& doing) {
    result.ending = ending;
    result.doing = doing;
    // A hang-up by the server gets its own wording of the cause; every other early end gets the
    // stop cause, which covers a cancel.
    result.cause = result.connectionLost ? lostConnectionCause(result.error)
                                         : jobStopCause(result.error, result.cancelled);
    writeLineOrAbort(m_log, endedEarlyLine(QStringLiteral("Download"), doing, result.cause));
}

void DownJob::writeHeader(const DownParams& params, bool folderUsable) {
    writeLineOrAbort(m_log, QStringLiteral("Alloved extensions : "));
    for (const QString& extension : params.Extensions.entries())
        writeLineOrAbort(m_log, extension);
    writeLineOrAbort(m_log, QString());
    writeLineOrAbort(m_log, QStringLiteral("Top founded files : "));
    for (const FTPItemData& item : m_items)
        writeLineOrAbort(m_log, QStringLiteral("Item : ") + item.Name + QStringLiteral(" Checked :") +
                                    logFlag(item.Checked));
    writeLineOrAbort(m_log, QString());
    writeLineOrAbort(m_log, QStringLiteral("Download path: ") + params.DownloadFolder);
    writeLineOrAbort(m_log, QStringLiteral("Download path exist ?: ") + logFlag(folderUsable));
}

void DownJob::noteLostConnection(const TFTPSession& session, DownJobResult& result) const {
    result.connectionLost = !result.cancelled && serverHungUp(session, result.error);
}

// A failure of either ends the run right after its log line. With no remote folder the session stays
// in the login folder: an empty CWD is refused by some servers.
bool DownJob::connectAndEnter(TFTPSession& session, const QString& remoteFolder, DownJobResult& result) {
    // An already connected session is reused, and Connect runs only when it is not.
    const bool connected = session.IsConnected() || session.Connect();
    writeLineOrAbort(m_log, QStringLiteral("Connected ?: ") + logFlag(session.IsConnected()));
    if (!connected) {
        result.error = session.error();
        endEarly(result, DownJobResult::Ending::ConnectFailed,
                 QStringLiteral("connecting to %1:%2").arg(session.host()).arg(session.port()));
        return false;
    }
    const bool entered = remoteFolder.isEmpty() || session.EnterFolder(remoteFolder);
    // The error is read before CurrentFolder runs, so the one reported is what EnterFolder left.
    const TFTPError enterError = session.error();
    writeLineOrAbort(m_log, QStringLiteral("CurrentDir ?: ") + session.CurrentFolder().value_or(QString()));
    if (!entered) {
        result.error = enterError;
        noteLostConnection(session, result);
        endEarly(result, DownJobResult::Ending::FtpFailed, QStringLiteral("entering ") + remoteFolder);
        return false;
    }
    return true;
}

// The rows in order; false when a step failed and the run ends.
bool DownJob::downloadRows(TFTPSession& session, DownSteps& steps, const DownParams& params) {
    writeLineOrAbort(m_log, QStringLiteral("ItemsCount ?: ") + QString::number(m_items.size()));
    // m_nextRow is a member so that countRowsNotReached can go on from the row where this loop
    // stopped.
    for (; m_nextRow < m_items.size(); ++m_nextRow) {
        FTPItemData& item = m_items[m_nextRow];
        // LocalPath is set, and the Retreive line logged, even for rows that are then passed over.
        item.LocalPath = params.DownloadFolder + u'/' + item.Name;
        writeLineOrAbort(m_log, QStringLiteral("Retreive : ") + item.LocalPath);
        // Returning here leaves m_nextRow on this row, so the row counts as not reached.
        if (!session.IsConnected() || steps.cancelled())
            return true;
        // Unmarked rows, and folders when sub-folders are off, move on through the loop's own
        // increment.
        if (!item.Checked || (!item.IsFile && !params.IncludeSubfolders))
            continue;
        const DownSteps::Entry entry{item, item.Name, item.Name};
        const bool done = item.IsFile ? steps.fileStep(entry) : steps.folderStep(entry);
        if (!done) {
            // The failed row is stepped past, so countRowsNotReached starts at the row after it.
            ++m_nextRow;
            return false;
        }
    }
    return true;
}

// Marked rows after the one the run ended at: their files were not downloaded, their folders not copied.
void DownJob::countRowsNotReached(const DownParams& params, DownJobResult& result) const {
    for (qsizetype i = m_nextRow; i < m_items.size(); ++i) {
        const FTPItemData& item = m_items[i];
        if (!item.Checked)
            continue;
        // The extension is upper-cased before the lookup: for example, ".jpg" counts only if
        // ".JPG" is in the list. Non-image files are not counted.
        if (item.IsFile && params.Extensions.contains(item.Ext.toUpper()))
            ++result.filesNotDownloaded;
        else if (!item.IsFile && params.IncludeSubfolders)
            ++result.foldersNotCopied;
    }
}

void DownJob::writeStopLine() {
    writeLineOrAbort(m_log, QStringLiteral("Download stopped at ") + logTimeAndDateNow());
}
