#include "ftp/upjob.h"

#include "ftp/ftpsession.h"
#include "ftp/upsteps.h"

#include <QFileInfo>

namespace {

// Rows carry only the low 32 bits of a size; the file itself tells all 64.
FTPItemData entryFor(const ItemData& row) {
    const qint64 size = !row.IsFile ? 0 : row.FullSize > 0 ? row.FullSize : QFileInfo(row.FullPath).size();
    return {row.Marked, row.Name, row.FullPath, row.Ext, row.IsFile, size};
}

// The rows in order; false when a step failed and the run ends.
bool uploadEntries(TFTPSession& session, UpSteps& steps, const QList<FTPItemData>& entries,
                   bool includeSubfolders) {
    for (const FTPItemData& entry : entries) {
        if (!session.IsConnected() || steps.cancelled())
            break;
        if (!entry.Checked)
            continue;
        if (entry.IsFile ? !steps.fileStep(entry) : includeSubfolders && !steps.folderStep(entry))
            return false;
    }
    return true;
}

UpJobResult ended(UpJobResult result, UpJobResult::Ending ending) {
    result.ending = ending;
    return result;
}

}  // namespace

UpJob::UpJob(UpJobHost& host, Setup setup) : m_host(host), m_setup(std::move(setup)) {}

UpJobResult UpJob::run() {
    using Ending = UpJobResult::Ending;
    UpJobResult result;
    const UpParams params = m_host.loadParams();
    QList<FTPItemData> entries;
    for (const ItemData& row : m_host.loadRootItems())
        entries << entryFor(row);

    TFTPSession session;
    session.applySettings(params.Connection);
    session.setTimeLimits(m_setup.timeLimits);
    UpSteps steps(session, m_host, params, result);
    session.setCancelCheck([&steps] { return steps.cancelled(); });

    result.filesTotal = steps.walk().countFiles(entries);
    steps.setFilesTotal(result.filesTotal);
    // A cancel seen while counting would only cut the connect short.
    if (steps.cancelled())
        return ended(result, Ending::Completed);
    if (!session.Connect()) {
        result.error = session.error();
        return ended(result, Ending::ConnectFailed);
    }
    if (!session.EnterFolder(params.Connection.RemotePath)) {
        result.error = session.error();
        return ended(result, Ending::FtpFailed);
    }
    if (session.IsConnected() && !steps.cancelled()) {
        if (!steps.listRemoteFolder())
            return ended(result, Ending::FtpFailed);
        session.setOnTransferProgress([&steps](qint64 bytes) { steps.onProgress(bytes); });
        if (!uploadEntries(session, steps, entries, params.IncludeSubfolders))
            return ended(result, Ending::FtpFailed);
    }
    session.Disconnect();
    return ended(result, Ending::Completed);
}
