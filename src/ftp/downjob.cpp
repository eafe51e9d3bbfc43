#include "ftp/downjob.h"

#include "core/ensurefolder.h"
#include "core/logtime.h"
#include "ftp/downsteps.h"
#include "ftp/ftpsession.h"

#include <QDateTime>
#include <QLocale>

namespace {

QString now() {
    return logTimeAndDate(QDateTime::currentDateTime(), QLocale());
}

// Remote rows carry the listed size whole; other rows only its low 32 bits, read unsigned.
FTPItemData itemFor(const ItemData& row) {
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
    const bool logged = runWithWorkLog(m_log, m_setup.logPath, m_setup.echo, [&] {
        runLogged(result);
        return true;
    });
    if (!logged)
        result.ending = DownJobResult::Ending::LogFailed;
    return result;
}

void DownJob::runLogged(DownJobResult& result) {
    writeLineOrAbort(m_log, QStringLiteral("Download started at ") + now());
    writeLineOrAbort(m_log, QStringLiteral("Preparing to Download..."));
    const DownParams params = m_host.loadParams();
    TFTPSession session;
    session.applySettings(params.Connection);
    session.setTimeLimits(m_setup.timeLimits);
    DownSteps steps(session, m_log, m_host, params, result);
    session.setCancelCheck([&steps] { return steps.cancelled(); });

    const bool folderUsable = ensureFolder(params.DownloadFolder);
    writeHeader(params, folderUsable);
    if (!folderUsable) {
        m_host.downloadFolderMissing();
        writeStopLine();
        result.ending = DownJobResult::Ending::FolderUnusable;
        return;
    }
    if (!connectAndEnter(session, params.RemoteFolder, result))
        return;
    if (session.IsConnected() && !steps.cancelled()) {
        session.setOnTransferProgress([&steps](qint64 bytes) { steps.onProgress(bytes); });
        if (!downloadRows(session, steps, params)) {
            result.ending = DownJobResult::Ending::FtpFailed;
            return;
        }
        session.Disconnect();
    }
    writeStopLine();
    result.ending = DownJobResult::Ending::Completed;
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

// A failure of either ends the run right after its log line.
bool DownJob::connectAndEnter(TFTPSession& session, const QString& remoteFolder, DownJobResult& result) {
    const bool connected = session.Connect();
    writeLineOrAbort(m_log, QStringLiteral("Connected ?: ") + logFlag(session.IsConnected()));
    if (!connected) {
        result.error = session.error();
        result.ending = DownJobResult::Ending::ConnectFailed;
        return false;
    }
    const bool entered = session.EnterFolder(remoteFolder);
    const TFTPError enterError = session.error();
    writeLineOrAbort(m_log, QStringLiteral("CurrentDir ?: ") + session.CurrentFolder().value_or(QString()));
    if (!entered) {
        result.error = enterError;
        result.ending = DownJobResult::Ending::FtpFailed;
        return false;
    }
    return true;
}

// The rows in order; false when a step failed and the run ends.
bool DownJob::downloadRows(TFTPSession& session, DownSteps& steps, const DownParams& params) {
    writeLineOrAbort(m_log, QStringLiteral("ItemsCount ?: ") + QString::number(m_items.size()));
    for (FTPItemData& item : m_items) {
        item.LocalPath = params.DownloadFolder + u'/' + item.Name;
        writeLineOrAbort(m_log, QStringLiteral("Retreive : ") + item.LocalPath);
        if (!session.IsConnected() || steps.cancelled())
            break;
        if (!item.Checked)
            continue;
        const DownSteps::Entry entry{item, item.Name};
        if (item.IsFile ? !steps.fileStep(entry) : params.IncludeSubfolders && !steps.folderStep(entry))
            return false;
    }
    return true;
}

void DownJob::writeStopLine() {
    writeLineOrAbort(m_log, QStringLiteral("Download stopped at ") + now());
}
