#pragma once

#include "ftp/leftoverledger.h"
#include "ftp/remotenameset.h"
#include "ftp/upjob.h"
#include "ftp/uploadwalk.h"

#include <QSet>

#include <optional>

class TFTPSession;
class WorkLog;

// The upload step, the mirror step and the progress handler of one upload run, over the run's session
// and log. A step returns false when the run ends there, with the reason in the result; a reply that
// concerns one file only skips that file. A file reaches its real remote name only whole, its size
// checked where the server tells it, and an old file of that name is removed only once the new one
// has taken its name. Every name the run stores under a name of its own is kept in the ledger until
// it is settled, so that what a broken or cancelled run left is deleted by name, by this run while its
// connection allows it or by the next one into the same folder.
class UpSteps {
public:
    UpSteps(TFTPSession& session, WorkLog& log, UpJobHost& host, const UpParams& params, UpJobResult& result,
            LeftoverLedger& ledger);

    const UploadWalk& walk() const { return m_walk; }
    void setFilesTotal(int files) { m_status.FilesTotal = files; }
    // Changes into the upload folder, creating it and its missing parents.
    bool enterUploadFolder();
    // Settles what earlier runs left in the current remote folder, then replaces the remote name set by
    // a listing of it and deletes the temporary files of earlier runs the listing shows.
    bool listRemoteFolder();
    bool fileStep(const FTPItemData& file);
    // Mirrors a local folder depth first; the session stands in the folder's remote parent before and
    // after, unless the walk stopped and disconnected.
    bool folderStep(const FTPItemData& folder);
    // Runs inside every transfer of the session.
    void onProgress(qint64 bytesSoFar);
    // After the connection was lost: connects once more to settle what the run left on the server.
    void settleAfterLostConnection();
    // Asks the host; once it has asked to stop, the answer stays yes.
    bool cancelled();
    // The session's cancel check: a cancel cuts every wait short, except those of the clean-up after it.
    bool waitsCutShort();

private:
    enum class Outcome { Stored, Refused, Failed };

    Outcome storeNewOrReplace(const FTPItemData& file, const std::optional<QString>& listedName);
    std::optional<QString> storeTemporary(const FTPItemData& file);
    bool store(const FTPItemData& file, const QString& remoteName);
    bool arrivedWhole(const FTPItemData& file, const QString& remoteName);
    Outcome swapIn(const FTPItemData& file, const QString& temporary, const QString& oldName);
    Outcome storeUnderItsName(const FTPItemData& file);
    Outcome cannotReplace();
    Outcome failure();
    bool concernsThisFileOnly() const;
    bool refuse(const QString& path);

    void settleLeftoversHere();
    void settleMovedAside(const Leftover& aside);
    bool putBack(const Leftover& aside);
    void removeLeftover(const QString& remoteName);
    void removeEarlierTemporaries();
    void probeRename();
    Leftover leftover(const QString& name, const QString& original = {}) const;
    void remember(const Leftover& left);
    QString ownName(const QString& suffix) const;

    QString remotePath(const QString& name) const;
    bool sessionFailed(const QString& doing);
    bool unsendable(const QString& name);
    void publish();

    TFTPSession& m_session;
    WorkLog& m_log;
    UpJobHost& m_host;
    const UpParams& m_params;
    UpJobResult& m_result;
    LeftoverLedger& m_ledger;
    UploadWalk m_walk;
    RemoteNameSet m_remoteNames;
    UpStatus m_status;
    QString m_server;              // the ledger's name for the server: "user@host:port"
    QString m_here;                // the current remote folder below the upload folder, names joined by "/"
    QSet<QString> m_foldersLeftIn;  // the m_here of every folder the ledger got a name in
    int m_refusalCode = 0;         // the reply code of the last refusal, when a reply failed
    bool m_storing = false;        // progress reports belong to the current file's store
    bool m_cleaning = false;       // deleting what a store left, after a cancel too
    bool m_renameRefused = false;  // the server would not give a temporary file a new name
    bool m_renameProbed = false;   // a listed file was renamed onto its own name, or refused that
    bool m_hiddenRefused = false;  // the server refused a temporary name starting with a dot
};
