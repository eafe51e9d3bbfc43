#include "ftp/upsteps.h"

#include "core/worklog.h"
#include "ftp/ftpfailurecause.h"
#include "ftp/ftpsession.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include <utility>

namespace {

// A line break or NUL in a name would end the command early and start another one.
bool isSendable(const QString& name) {
    return !name.contains(u'\r') && !name.contains(u'\n') && !name.contains(QChar(0));
}

// The names ownName() makes for temporaries: what a run cut off before its rename leaves behind.
bool isOwnTemporaryName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^\\.?vantorix-[0-9a-fA-F]{16}\\.part$"));
    return pattern.match(name).hasMatch();
}

QString joinedPath(const QString& parent, const QString& name) {
    if (parent.isEmpty() || name.isEmpty())
        return parent + name;
    return parent.endsWith(u'/') ? parent + name : parent + u'/' + name;
}

// Replies about one file: busy (450), not allowed for it (550), no room for it (552), its name
// refused (553).
bool isFileRefusal(int code) {
    return code == 450 || code == 550 || code == 552 || code == 553;
}

constexpr int kNameNotAllowed = 553;

}  // namespace

UpSteps::UpSteps(TFTPSession& session, WorkLog& log, UpJobHost& host, const UpParams& params,
                 UpJobResult& result, LeftoverLedger& ledger)
    : m_session(session),
      m_log(log),
      m_host(host),
      m_params(params),
      m_result(result),
      m_ledger(ledger),
      m_walk(params.Extensions, params.IncludeSubfolders, [this] { return cancelled(); }),
      m_server(QStringLiteral("%1@%2:%3")
                   .arg(params.Connection.User, params.Connection.Host)
                   .arg(params.Connection.Port)) {
    if (params.ThisRunFiles && params.OnlyThisRunFiles)
        m_walk.keepOnly(*params.ThisRunFiles);
}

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
    m_refusalCode = m_result.error.ErrorKind == TFTPError::Kind::Reply && m_session.IsConnected()
                        ? m_session.lastReply().Code
                        : 0;
    return false;
}

QString UpSteps::remotePath(const QString& name) const {
    return joinedPath(m_here, name);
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

// Servers answer a folder that is not there with 550; any other refusal, and a part that cannot be
// created or entered, ends the run as before.
bool UpSteps::enterUploadFolder() {
    const QString path = m_params.Connection.RemotePath;
    const QString entering = QStringLiteral("entering ") + path;
    if (path.isEmpty() || m_session.EnterFolder(path))
        return true;
    sessionFailed(entering);
    if (m_refusalCode != 550)
        return false;
    QString done = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    if (!done.isEmpty() && !m_session.EnterFolder(done))
        return sessionFailed(entering);
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        done = joinedPath(done, part);
        if (m_session.EnterFolder(part))
            continue;
        if (!m_session.IsConnected())
            return sessionFailed(QStringLiteral("entering ") + done);
        if (!m_session.CreateFolder(part))
            return sessionFailed(QStringLiteral("creating the folder ") + done);
        writeLineOrAbort(m_log, QStringLiteral("Folder created : ") + done);
        if (!m_session.EnterFolder(part))
            return sessionFailed(QStringLiteral("entering ") + done);
    }
    m_result.error = {};
    m_result.doing.clear();
    return true;
}

bool UpSteps::listRemoteFolder() {
    settleLeftoversHere();
    if (!m_session.ListFolder())
        return sessionFailed(QStringLiteral("listing ") + (m_here.isEmpty() ? QStringLiteral(".") : m_here));
    m_remoteNames.assign(m_session.ListingEntries());
    removeEarlierTemporaries();
    probeRename();
    return true;
}

// A login that may neither rename nor delete (an anonymous upload folder) would keep the first
// temporary file for good: where the folder lists a file, renaming it onto its own name, which changes
// nothing, tells before anything is stored whether new files must go straight to their names.
void UpSteps::probeRename() {
    if (m_renameProbed || !m_session.IsConnected())
        return;
    for (const TFTPListEntry& entry : m_session.ListingEntries()) {
        if (entry.Kind != TFTPEntryKind::File || isOwnTemporaryName(entry.Name) || !isSendable(entry.Name))
            continue;
        m_renameProbed = true;
        const bool renamed = m_session.RenameFile(entry.Name, entry.Name);
        m_renameRefused = !renamed && m_session.IsConnected() && m_session.renameSourceRefused();
        return;
    }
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
    if (!isSendable(file.Name)) {
        unsendable(file.Name);
        return refuse(path);
    }
    if (listedName && !m_params.Connection.OverwriteOld) {
        ++m_result.filesLeftAlone;
        writeLineOrAbort(m_log, QStringLiteral("Left alone, already there : ") + path);
        return true;
    }
    switch (storeNewOrReplace(file, listedName)) {
        case Outcome::Stored:
            ++m_result.filesStored;
            writeLineOrAbort(m_log, QStringLiteral("Stored : ") + path);
            return true;
        case Outcome::Refused:
            return refuse(path);
        case Outcome::Failed:
            break;
    }
    ++m_result.filesNotUploaded;
    m_result.doing = QStringLiteral("storing ") + path;
    writeLineOrAbort(m_log, QStringLiteral("Not stored : ") + path + QStringLiteral(" : ") +
                                jobStopCause(m_result.error, m_result.cancelled));
    return false;
}

// The file is left out and named; the run goes on.
bool UpSteps::refuse(const QString& path) {
    ++m_result.filesNotUploaded;
    const QString reason = ftpFailureCause(m_result.error);
    m_result.refused << RefusedFile{path, reason};
    writeLineOrAbort(m_log, QStringLiteral("Not stored : ") + path + QStringLiteral(" : ") + reason);
    m_result.error = {};
    m_result.doing.clear();
    return true;
}

// The file goes to a temporary name in the same folder and gets its real name once it arrived whole,
// so that a broken transfer never leaves a partial file under a name a later run would take as
// uploaded. Where the server takes no rename at all, a new file is stored under its own name and an
// old one is kept.
UpSteps::Outcome UpSteps::storeNewOrReplace(const FTPItemData& file, const std::optional<QString>& listedName) {
    if (m_renameRefused)
        return listedName ? cannotReplace() : storeUnderItsName(file);
    const std::optional<QString> temporary = storeTemporary(file);
    if (!temporary)
        return failure();
    if (listedName && *listedName != file.Name)
        return swapIn(file, *temporary, *listedName);
    if (m_session.RenameFile(*temporary, file.Name)) {
        m_ledger.settle(leftover(*temporary));
        return Outcome::Stored;
    }
    sessionFailed({});
    if (!m_session.IsConnected())
        return Outcome::Failed;
    if (m_session.renameSourceRefused()) {
        m_renameRefused = true;
        removeLeftover(*temporary);
        return listedName ? cannotReplace() : storeUnderItsName(file);
    }
    // A name refused as such (553) would be refused to the old file's return as well: nothing is
    // swapped.
    if (!listedName || m_refusalCode == kNameNotAllowed) {
        removeLeftover(*temporary);
        return failure();
    }
    return swapIn(file, *temporary, *listedName);
}

// Some servers take no name that starts with a dot ("553 Prohibited file name"): from then on the
// temporary names are visible ones.
std::optional<QString> UpSteps::storeTemporary(const FTPItemData& file) {
    QString temporary = ownName(QStringLiteral(".part"));
    remember(leftover(temporary));
    bool stored = store(file, temporary);
    if (!stored && !m_hiddenRefused && m_refusalCode == kNameNotAllowed) {
        m_hiddenRefused = true;
        m_ledger.settle(leftover(temporary));
        temporary = ownName(QStringLiteral(".part"));
        remember(leftover(temporary));
        stored = store(file, temporary);
    }
    if (stored)
        return temporary;
    removeLeftover(temporary);
    return std::nullopt;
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
    m_refusalCode = 0;
    return false;
}

// The old file steps aside under a name of ours while the new one takes its name, and comes back
// when the new one cannot; it is deleted only once the new one holds the name. A connection lost in
// between leaves the ledger to finish the swap, or undo it, at the next run.
UpSteps::Outcome UpSteps::swapIn(const FTPItemData& file, const QString& temporary, const QString& oldName) {
    const Leftover aside = leftover(ownName(QStringLiteral(".old")), oldName);
    remember(aside);
    if (!m_session.RenameFile(oldName, aside.name)) {
        sessionFailed({});
        if (m_session.IsConnected())
            m_ledger.settle(aside);
        removeLeftover(temporary);
        return failure();
    }
    if (!m_session.RenameFile(temporary, file.Name)) {
        sessionFailed({});
        if (!m_session.IsConnected())
            return Outcome::Failed;
        if (!putBack(aside)) {
            writeLineOrAbort(m_log, QStringLiteral("Old file kept as : ") + remotePath(aside.name) +
                                        QStringLiteral(" (was ") + aside.original + u')');
            return failure();
        }
        removeLeftover(temporary);
        return failure();
    }
    m_ledger.settle(leftover(temporary));
    m_ledger.markReplaced(aside);
    removeLeftover(aside.name);
    return Outcome::Stored;
}

// The old file goes back to its name; the ledger keeps it until it did.
bool UpSteps::putBack(const Leftover& aside) {
    if (!m_session.RenameFile(aside.name, aside.original))
        return false;
    m_ledger.settle(aside);
    return true;
}

// Where the server takes no rename, a new file goes straight to its name (what a broken store left
// under it is deleted): a temporary name would stay behind on a server that lets nobody delete either.
UpSteps::Outcome UpSteps::storeUnderItsName(const FTPItemData& file) {
    if (store(file, file.Name))
        return Outcome::Stored;
    removeLeftover(file.Name);
    return failure();
}

UpSteps::Outcome UpSteps::cannotReplace() {
    m_result.error = {TFTPError::Kind::Local,
                      QStringLiteral("The server renames no files, so the old file cannot be replaced "
                                     "without a risk to it; it was left as it is.")};
    return Outcome::Refused;
}

UpSteps::Outcome UpSteps::failure() {
    return concernsThisFileOnly() ? Outcome::Refused : Outcome::Failed;
}

// A reply about the file alone, or a local file that cannot be read, skips that file; whatever
// concerns the connection or the folder ends the run.
bool UpSteps::concernsThisFileOnly() const {
    if (m_result.cancelled || !m_session.IsConnected())
        return false;
    const TFTPError::Kind kind = m_result.error.ErrorKind;
    return kind == TFTPError::Kind::Local || (kind == TFTPError::Kind::Reply && isFileRefusal(m_refusalCode));
}

// Deletes what a failed or cancelled store left on the server, while the connection still allows it;
// the error that ended the step stays the one reported. The ledger keeps the name until a reply came.
void UpSteps::removeLeftover(const QString& remoteName) {
    if (!m_session.IsConnected())
        return;
    m_cleaning = true;
    m_session.RemoveFile(remoteName);
    m_cleaning = false;
    if (m_session.IsConnected())
        m_ledger.settle(leftover(remoteName));
}

// Runs before the listing of every folder the run enters, so a temporary the listing would hide is
// deleted all the same.
void UpSteps::settleLeftoversHere() {
    const QString folder = joinedPath(m_params.Connection.RemotePath, m_here);
    for (const Leftover& left : m_ledger.in(m_server, folder)) {
        if (!m_session.IsConnected())
            return;
        if (!left.movedAside()) {
            m_cleaning = true;
            if (m_session.RemoveFile(left.name))
                writeLineOrAbort(m_log, QStringLiteral("Leftover removed : ") + remotePath(left.name));
            m_cleaning = false;
            if (m_session.IsConnected())
                m_ledger.settle(left);
        } else {
            settleMovedAside(left);
        }
    }
}

// An old file moved aside goes back to its name unless its replacement took that name: then it goes.
void UpSteps::settleMovedAside(const Leftover& aside) {
    m_cleaning = true;
    const auto done = qScopeGuard([this] { m_cleaning = false; });
    if (!aside.replaced && putBack(aside))
        return;
    if (!m_session.IsConnected())
        return;
    if (!aside.replaced && m_session.renameSourceRefused()) {
        m_ledger.settle(aside);  // nothing left under that name
        return;
    }
    const bool replacementThere = aside.replaced || m_session.RemoteSize(aside.original).has_value();
    if (replacementThere && m_session.RemoveFile(aside.name)) {
        writeLineOrAbort(m_log, QStringLiteral("Leftover removed : ") + remotePath(aside.name));
        m_ledger.settle(aside);
    }
}

void UpSteps::remember(const Leftover& left) {
    m_ledger.add(left);
    m_foldersLeftIn.insert(m_here);
}

// A connection lost in the middle of a store leaves its temporary file: one more connection deletes
// it, and whatever else the run left, at once rather than at the next run into the folder.
void UpSteps::settleAfterLostConnection() {
    if (m_foldersLeftIn.isEmpty() || m_session.IsConnected() || cancelled() || !m_session.Connect())
        return;
    const std::optional<QString> login = m_session.CurrentFolder();
    for (const QString& here : m_foldersLeftIn) {
        const QString folder = joinedPath(m_params.Connection.RemotePath, here);
        if (!login || login->isEmpty() || !m_session.EnterFolder(*login))
            break;
        if (!folder.isEmpty() && !m_session.EnterFolder(folder))
            continue;
        m_here = here;
        settleLeftoversHere();
    }
    m_session.Disconnect();
}

Leftover UpSteps::leftover(const QString& name, const QString& original) const {
    return {m_server, joinedPath(m_params.Connection.RemotePath, m_here), name, original, false};
}

QString UpSteps::ownName(const QString& suffix) const {
    QString name;
    do {
        name = QStringLiteral("%1vantorix-%2%3")
                   .arg(m_hiddenRefused ? QString() : QStringLiteral("."))
                   .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
                   .arg(suffix);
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
