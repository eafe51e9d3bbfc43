#include "ftp/upsteps.h"

#include "core/worklog.h"
#include "ftp/ftpfailurecause.h"
#include "ftp/ftpsession.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <utility>

namespace {

// A line break or NUL in a name would end the command early and start another one.
bool isSendable(const QString& name) {
    return !name.contains(u'\r') && !name.contains(u'\n') && !name.contains(QChar(0));
}

// The names temporaryName() makes: what a run cut off before its rename leaves behind.
bool isOwnTemporaryName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^\\.?vantorix-[0-9a-fA-F]{16}\\.part$"));
    return pattern.match(name).hasMatch();
}

}  // namespace

UpSteps::UpSteps(TFTPSession& session, WorkLog& log, UpJobHost& host, const UpParams& params,
                 UpJobResult& result)
    : m_session(session),
      m_log(log),
      m_host(host),
      m_params(params),
      m_result(result),
      m_walk(params.Extensions, params.IncludeSubfolders, [this] { return cancelled(); }) {}

bool UpSteps::cancelled() {
    if (!m_result.cancelled && m_host.cancelRequested())
        m_result.cancelled = true;
    return m_result.cancelled;
}

bool UpSteps::waitsCutShort() {
    return !m_cleaning && cancelled();
}

void UpSteps::publish() {
    m_host.showStatus(m_status);
}

bool UpSteps::sessionFailed(const QString& doing) {
    m_result.error = m_session.error();
    m_result.doing = doing;
    return false;
}

QString UpSteps::remotePath(const QString& name) const {
    return m_here.isEmpty() ? name : m_here + u'/' + name;
}

bool UpSteps::unsendable(const QString& name) {
    QString shown = name;
    shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    shown.replace(QChar(0), QStringLiteral("\\0"));
    m_result.error = {TFTPError::Kind::Local,
                      QStringLiteral("The name \"%1\" holds a line break and cannot be sent.").arg(shown)};
    m_result.doing = QStringLiteral("sending ") + remotePath(shown);
    return false;
}

bool UpSteps::listRemoteFolder() {
    if (!m_session.ListFolder())
        return sessionFailed(QStringLiteral("listing ") + (m_here.isEmpty() ? QStringLiteral(".") : m_here));
    m_remoteNames.assign(m_session.ListingEntries());
    removeEarlierTemporaries();
    return true;
}

// A refused delete leaves the file, as it is not this run's to keep; a lost connection ends the run at
// its next command.
void UpSteps::removeEarlierTemporaries() {
    for (const TFTPListEntry& entry : m_session.ListingEntries()) {
        if (entry.Kind != TFTPEntryKind::File || !isOwnTemporaryName(entry.Name))
            continue;
        if (m_session.RemoveFile(entry.Name))
            writeLineOrAbort(m_log, QStringLiteral("Leftover removed : ") + remotePath(entry.Name));
    }
}

bool UpSteps::fileStep(const FTPItemData& file) {
    if (!m_params.Extensions.contains(file.Ext.toUpper()) || cancelled())
        return true;
    m_status.CurrentFileName = file.Name;
    ++m_status.FilesStarted;
    m_status.CurrentFileSize = file.Size;
    m_status.CurrentFileBytes = 0;
    publish();

    const std::optional<QString> listedName = m_remoteNames.find(file.Name);
    const QString path = remotePath(file.Name);
    bool stored = false;
    if (!isSendable(file.Name)) {
        unsendable(file.Name);
    } else if (listedName && !m_params.Connection.OverwriteOld) {
        ++m_result.filesLeftAlone;
        writeLineOrAbort(m_log, QStringLiteral("Left alone, already there : ") + path);
        return true;
    } else {
        stored = m_renameRefused && !listedName ? storeUnderItsName(file) : storeWhole(file, listedName);
    }
    ++(stored ? m_result.filesStored : m_result.filesNotUploaded);
    if (stored) {
        writeLineOrAbort(m_log, QStringLiteral("Stored : ") + path);
        return true;
    }
    m_result.doing = QStringLiteral("storing ") + path;
    writeLineOrAbort(m_log, QStringLiteral("Not stored : ") + path + QStringLiteral(" : ") +
                                jobStopCause(m_result.error, m_result.cancelled));
    return false;
}

// The file goes to a temporary name in the same folder and gets its real name once it arrived whole,
// so that a broken transfer never leaves a partial file under a name a later run would take as
// uploaded. Where the server will not rename onto an existing name (or the old name differs in letter
// case), the old file is deleted first; where it takes no rename at all, the file is stored again
// under its own name after the delete.
bool UpSteps::storeWhole(const FTPItemData& file, const std::optional<QString>& listedName) {
    QString temporary = temporaryName();
    bool stored = store(file, temporary);
    if (!stored && !m_hiddenRefused && nameNotAllowed()) {
        // Some servers take no name that starts with a dot ("553 Prohibited file name"): from now on
        // the temporary names are visible ones.
        m_hiddenRefused = true;
        temporary = temporaryName();
        stored = store(file, temporary);
    }
    if (!stored) {
        removeLeftover(temporary);
        return false;
    }
    const bool sameSpelling = !listedName || *listedName == file.Name;
    if (sameSpelling && m_session.RenameFile(temporary, file.Name))
        return true;
    if (!m_session.IsConnected())
        return sessionFailed({});
    m_renameRefused = !listedName;
    if (listedName) {
        if (!m_session.RemoveFile(*listedName)) {
            sessionFailed({});
            removeLeftover(temporary);
            return false;
        }
        if (m_session.RenameFile(temporary, file.Name))
            return true;
        if (!m_session.IsConnected())
            return sessionFailed({});
    }
    removeLeftover(temporary);
    return storeUnderItsName(file);
}

// Where the server takes no rename, a new file goes straight to its name (what a broken store left
// under it is deleted): a temporary name would stay behind on a server that lets nobody delete either.
bool UpSteps::storeUnderItsName(const FTPItemData& file) {
    if (store(file, file.Name))
        return true;
    removeLeftover(file.Name);
    return false;
}

bool UpSteps::store(const FTPItemData& file, const QString& remoteName) {
    m_storing = true;
    const bool stored = m_session.StoreFile(file.LocalPath, remoteName);
    m_storing = false;
    return (stored || sessionFailed({})) && arrivedWhole(file, remoteName);
}

// A store the server reports done is checked against its own count of the bytes, where it keeps one.
bool UpSteps::arrivedWhole(const FTPItemData& file, const QString& remoteName) {
    const std::optional<qint64> size = m_session.RemoteSize(remoteName);
    if (!m_session.IsConnected())
        return sessionFailed({});
    const qint64 sent = QFileInfo(file.LocalPath).size();
    if (!size || *size == sent)
        return true;
    m_result.error = {TFTPError::Kind::Aborted,
                      QStringLiteral("The server holds %1 of the %2 bytes sent.").arg(*size).arg(sent)};
    return false;
}

// Deletes what a failed or cancelled store left on the server, while the connection still allows it;
// the error that ended the step stays the one reported.
void UpSteps::removeLeftover(const QString& remoteName) {
    if (!m_session.IsConnected())
        return;
    m_cleaning = true;
    m_session.RemoveFile(remoteName);
    m_cleaning = false;
}

bool UpSteps::nameNotAllowed() const {
    constexpr int kFileNameNotAllowed = 553;
    return m_result.error.ErrorKind == TFTPError::Kind::Reply && m_session.IsConnected() &&
           m_session.lastReply().Code == kFileNameNotAllowed;
}

QString UpSteps::temporaryName() const {
    QString name;
    do {
        name = QStringLiteral("%1vantorix-%2.part")
                   .arg(m_hiddenRefused ? QString() : QStringLiteral("."))
                   .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    } while (m_remoteNames.contains(name));
    return name;
}

bool UpSteps::folderStep(const FTPItemData& folder) {
    if (!isSendable(folder.Name))
        return unsendable(folder.Name);
    const QString path = remotePath(folder.Name);
    if (!m_remoteNames.contains(folder.Name)) {
        if (!m_session.CreateFolder(folder.Name))
            return sessionFailed(QStringLiteral("creating the folder ") + path);
        writeLineOrAbort(m_log, QStringLiteral("Folder created : ") + path);
    }
    if (!m_session.EnterFolder(folder.Name))
        return sessionFailed(QStringLiteral("entering ") + path);
    const QString parent = std::exchange(m_here, path);
    if (!listRemoteFolder())
        return false;
    for (const FTPItemData& entry : m_walk.collect(folder.LocalPath)) {
        if (!m_session.IsConnected() || cancelled()) {
            m_session.Disconnect();
            return true;
        }
        if (!(entry.IsFile ? fileStep(entry) : folderStep(entry)))
            return false;
    }
    if (!m_session.IsConnected())
        return true;
    if (!m_session.LeaveFolder())
        return sessionFailed(QStringLiteral("leaving ") + path);
    m_here = parent;
    return listRemoteFolder();
}

void UpSteps::onProgress(qint64 bytesSoFar) {
    // The store fails and deletes what it left before the run ends.
    if (cancelled())
        m_session.AbortTransfer();
    else if (m_storing)
        m_status.CurrentFileBytes = bytesSoFar;
    publish();
}
