#pragma once

#include "ftp/remotenameset.h"
#include "ftp/upjob.h"
#include "ftp/uploadwalk.h"

#include <optional>

class TFTPSession;
class WorkLog;

// The upload step, the mirror step and the progress handler of one upload run, over the run's session
// and log. A step returns false when the run ends there, with the reason in the result. A file
// reaches its real remote name only whole, its size checked where the server tells it; what a broken
// or cancelled store left on the server is deleted while the connection allows it, and so are the
// temporary files of earlier runs found in a folder the run enters.
class UpSteps {
public:
    UpSteps(TFTPSession& session, WorkLog& log, UpJobHost& host, const UpParams& params, UpJobResult& result);

    const UploadWalk& walk() const { return m_walk; }
    void setFilesTotal(int files) { m_status.FilesTotal = files; }
    // Replaces the remote name set by a listing of the current remote folder, and deletes the
    // temporary files of earlier runs it shows.
    bool listRemoteFolder();
    bool fileStep(const FTPItemData& file);
    // Mirrors a local folder depth first; the session stands in the folder's remote parent before and
    // after, unless the walk stopped and disconnected.
    bool folderStep(const FTPItemData& folder);
    // Runs inside every transfer of the session.
    void onProgress(qint64 bytesSoFar);
    // Asks the host; once it has asked to stop, the answer stays yes.
    bool cancelled();
    // The session's cancel check: a cancel cuts every wait short, except those of the clean-up after it.
    bool waitsCutShort();

private:
    bool storeWhole(const FTPItemData& file, const std::optional<QString>& listedName);
    bool store(const FTPItemData& file, const QString& remoteName);
    bool arrivedWhole(const FTPItemData& file, const QString& remoteName);
    bool storeUnderItsName(const FTPItemData& file);
    void removeLeftover(const QString& remoteName);
    void removeEarlierTemporaries();
    QString temporaryName() const;
    // The last store was refused for its name (553), on a connection that stays.
    bool nameNotAllowed() const;
    QString remotePath(const QString& name) const;
    bool sessionFailed(const QString& doing);
    bool unsendable(const QString& name);
    void publish();

    TFTPSession& m_session;
    WorkLog& m_log;
    UpJobHost& m_host;
    const UpParams& m_params;
    UpJobResult& m_result;
    UploadWalk m_walk;
    RemoteNameSet m_remoteNames;
    UpStatus m_status;
    QString m_here;                // the current remote folder below the upload folder, names joined by "/"
    bool m_storing = false;        // progress reports belong to the current file's store
    bool m_cleaning = false;       // deleting what a store left, after a cancel too
    bool m_renameRefused = false;  // the server would not give a temporary file a new name
    bool m_hiddenRefused = false;  // the server refused a temporary name starting with a dot
};
