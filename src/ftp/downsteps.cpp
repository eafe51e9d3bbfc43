/*
 * Runs the per-entry steps of a download run. fileStep checks a file's extension against the
 * configured list and looks for an old local copy, then fetches or keeps the file. folderStep
 * checks the local name, creates the local folder, enters and lists the remote one, and walks its
 * filtered children depth first through the same two steps before leaving it again. Both steps
 * share the status published to the host and the counters in the result; a false return ends the
 * run with error and doing set. onProgress runs during transfers: it counts bytes only while a
 * fetch is under way, and tears the session down once a cancel has been asked.
 */
#include "ftp/downsteps.h"

#include "core/ensurefolder.h"
#include "core/worklog.h"
#include "ftp/arrivingfile.h"
#include "ftp/ftpsession.h"

#include <QFileInfo>

namespace {

bool localFileExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

}  // namespace

QString logFlag(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool DownSteps::Entry::hasSafeLocalName() const {
    return TFTPListEntry::isSafeLocalName(listedName);
}

DownSteps::DownSteps(TFTPSession& session, WorkLog& log, DownJobHost& host, const DownParams& params,
                     DownJobResult& result)
    : m_session(session), m_log(log), m_host(host), m_params(params), m_result(result) {}

bool DownSteps::cancelled() {
    if (!m_result.cancelled && m_host.cancelRequested())
        m_result.cancelled = true;
    return m_result.cancelled;
}

void DownSteps::publish() {
    m_host.showStatus(m_status);
}

// The error is read from the session at call time, so this must come straight after the session
// call that failed.
bool DownSteps::sessionFailed(const QString& doing) {
    m_result.error = m_session.error();
    m_result.doing = doing;
    return false;
}

bool DownSteps::localFailure(const QString& doing, const QString& text) {
    m_result.error = {TFTPError::Kind::Local, text};
    m_result.doing = doing;
    return false;
}

// Both sides are upper-cased, so an extension "jpg" matches a configured entry "JPG" and yields
// that entry's index; -1 means the extension is not listed.
int DownSteps::extensionPosition(const QString& extension) const {
    const QStringList& entries = m_params.Extensions.entries();
    const QString upper = extension.toUpper();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].toUpper() == upper)
            return int(i);
    }
    return -1;
}

bool DownSteps::fileStep(const Entry& entry) {
    const FTPItemData& item = entry.item;
    // A name the server made up is never looked up, let alone written, as a local path.
    const bool oldExists = entry.hasSafeLocalName() && localFileExists(item.LocalPath);
    writeLineOrAbort(m_log, QStringLiteral("OldFileExists ? : ") + logFlag(oldExists));
    const int position = extensionPosition(item.Ext);
    // The raw position is logged, so an unlisted extension shows as -1.
    writeLineOrAbort(m_log, QStringLiteral("Extension alloved ? : ") + QString::number(position));
    // A file with an unlisted extension is skipped without touching any counter.
    if (position < 0)
        return true;
    // On cancel, an existing old copy still counts as present, so only a file with no local copy
    // is counted as not downloaded.
    if (cancelled()) {
        m_result.filesNotDownloaded += oldExists ? 0 : 1;
        return true;
    }
    m_status.CurrentFileName = item.Name;
    ++m_status.FilesStarted;
    m_status.CurrentFileSize = item.Size;
    m_status.CurrentFileBytes = 0;
    publish();

    const QString fetching = QStringLiteral("fetching ") + entry.remotePath;
    // The status is already published, so the host sees the file as started even when its name is
    // refused; the file is counted and the run ends.
    if (!entry.hasSafeLocalName()) {
        ++m_result.filesNotDownloaded;
        return localFailure(fetching,
                            QStringLiteral("The server's file name \"%1\" cannot be a local file name.")
                                .arg(entry.listedName));
    }
    if (entry.insideFolder())
        writeLineOrAbort(m_log, QStringLiteral("Remote file : ") + entry.remotePath);
    // With overwrite on, the fetch replaces the old copy only once the whole file has arrived.
    if (m_params.OverwriteOld || !oldExists) {
        if (!fetch(entry, m_params.OverwriteOld))
            return sessionFailed(fetching);
    } else {
        // With overwrite off and a copy on disk, the old file stands and is counted as kept.
        ++m_result.filesKept;
    }
    // The outcome is read from the disk, not from the fetch, so a kept file that is present counts
    // as there.
    const bool there = localFileExists(item.LocalPath);
    writeLineOrAbort(m_log, QStringLiteral("Downloaded ? : ") + logFlag(there));
    m_result.filesNotDownloaded += there ? 0 : 1;
    return true;
}

bool DownSteps::fetch(const Entry& entry, bool mayOverwrite) {
    // Brackets the blocking FetchFile so that onProgress takes byte counts only from this fetch.
    m_fetching = true;
    const bool fetched =
        m_session.FetchFile(entry.item.Name, entry.item.LocalPath, mayOverwrite, entry.item.Size);
    m_fetching = false;
    // Exactly one of the two counters moves per fetch; only fetched paths wait to be made durable.
    ++(fetched ? m_result.filesFetched : m_result.filesNotDownloaded);
    if (fetched)
        m_fetched << entry.item.LocalPath;
    return fetched;
}

// Paths go into the result before the sync and are cleared after it, so each fetched path is
// handed on once.
void DownSteps::makeFetchedDurable() {
    m_result.fetchedPaths << m_fetched;
    syncKeptFiles(m_fetched);
    m_fetched.clear();
}

// A folder that was not listed counts as a folder not copied, its files being unknown; once listed,
// what the end of the run leaves of it counts file by file.
bool DownSteps::folderStep(const Entry& entry) {
    // Returns true: a lost connection or a cancel is not a failure of this folder, only a folder
    // left uncopied.
    if (!m_session.IsConnected() || cancelled()) {
        ++m_result.foldersNotCopied;
        return true;
    }
    // A failed entry into the folder is counted as not copied and ends the run.
    if (!enterAndList(entry)) {
        ++m_result.foldersNotCopied;
        return false;
    }
    // Children are copied into a list before any child step runs, so the walk does not depend on
    // the session's listing while child folders are being listed.
    const QList<Entry> children = childrenOf(entry);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const Entry& child = children[i];
        // A cancel or lost connection mid-folder drops the connection and counts this child and
        // all later ones as not reached. LeaveFolder is then skipped, and the step still returns
        // true.
        if (!m_session.IsConnected() || cancelled()) {
            m_session.Disconnect();
            countNotReached(children, i);
            break;
        }
        if (!(child.item.IsFile ? fileStep(child) : folderStep(child))) {
            // Counting starts after the failing child, whose own step did its counting.
            countNotReached(children, i + 1);
            return false;
        }
    }
    // Leaving returns the session to the parent folder, the state the caller's loop expects.
    if (m_session.IsConnected() && !m_session.LeaveFolder())
        return sessionFailed(QStringLiteral("leaving ") + entry.remotePath);
    return true;
}

// The local checks come first, so a bad name or an uncreatable folder is caught before the server
// is asked to change folder.
bool DownSteps::enterAndList(const Entry& entry) {
    const FTPItemData& folder = entry.item;
    const QString entering = QStringLiteral("entering ") + entry.remotePath;
    if (!entry.hasSafeLocalName())
        return localFailure(entering,
                            QStringLiteral("The server's folder name \"%1\" cannot be a local folder name.")
                                .arg(entry.listedName));
    // A folder that cannot be made ends the run: no server can then lead the walk deeper without end.
    if (!ensureFolder(folder.LocalPath))
        return localFailure(entering, QStringLiteral("Cannot create the folder %1.").arg(folder.LocalPath));
    if (!m_session.EnterFolder(folder.Name))
        return sessionFailed(entering);
    if (!m_session.ListFolder())
        return sessionFailed(QStringLiteral("listing ") + entry.remotePath);
    return true;
}

void DownSteps::countNotReached(const QList<Entry>& children, qsizetype first) {
    for (qsizetype i = first; i < children.size(); ++i)
        ++(children[i].item.IsFile ? m_result.filesNotDownloaded : m_result.foldersNotCopied);
}

// Sub-folders other than "." and "..", and files (not links) with an image extension, in listing order.
QList<DownSteps::Entry> DownSteps::childrenOf(const Entry& folder) {
    QList<Entry> children;
    for (const TFTPListEntry& listed : m_session.ListingEntries()) {
        const QString extension = upperExtension(listed.Name);
        const bool isFolder =
            listed.Kind == TFTPEntryKind::Directory && !TFTPListEntry::isDotName(listed.Name);
        // Only plain File entries pass, so links and other kinds are never fetched.
        const bool isImage = listed.Kind == TFTPEntryKind::File && m_params.Extensions.contains(extension);
        if (!isFolder && !isImage)
            continue;
        // Name takes the part after the last '/', while both paths append the listed name whole.
        // For example, "a.jpg" listed in a folder whose remote path is "pics" gives the remote
        // path "pics/a.jpg".
        const FTPItemData item{true,
                               listed.Name.section(u'/', -1),
                               folder.item.LocalPath + u'/' + listed.Name,
                               extension,
                               isImage,
                               listed.Size};
        children << Entry{item, listed.Name, folder.remotePath + u'/' + listed.Name};
    }
    return children;
}

// Publishes on every report, cancelled or not. On cancel it aborts the transfer only while the
// connection is up, then always disconnects.
void DownSteps::onProgress(qint64 bytesSoFar) {
    if (cancelled()) {
        if (m_session.IsConnected())
            m_session.AbortTransfer();
        m_session.Disconnect();
    } else if (m_fetching) {
        m_status.CurrentFileBytes = bytesSoFar;
    }
    publish();
}
