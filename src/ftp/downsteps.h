#pragma once

#include "ftp/downjob.h"

class TFTPSession;
class WorkLog;

// A yes or no as the download log writes it: "-1" or "0".
QString logFlag(bool value);

// The file step, the folder step and the progress handler of one download run, over the run's
// session and log. A step returns false when a session operation failed, or when a name from the
// server could not serve as a local name: the run ends there, with the reason in the result.
// Nothing is ever written outside the folder an entry's local path starts from.
class DownSteps {
public:
    // An entry to work on, with its name as the server listed it (its local path ends in that name)
    // and its path below the job's remote folder, names joined by "/".
    struct Entry {
        FTPItemData item;
        QString listedName;
        QString remotePath;
        bool hasSafeLocalName() const;
        bool insideFolder() const { return remotePath != listedName; }
    };

    DownSteps(TFTPSession& session, WorkLog& log, DownJobHost& host, const DownParams& params,
              DownJobResult& result);

    bool fileStep(const Entry& entry);
    // Copies a folder depth first; the session stands in the folder's parent before and after.
    bool folderStep(const Entry& entry);
    // Runs inside every transfer of the session.
    void onProgress(qint64 bytesSoFar);
    // Asks the host; once it has asked to stop, the answer stays yes.
    bool cancelled();
    DownJobResult& result() { return m_result; }
    // Writes the files fetched so far to the disk, all at once rather than each as it came.
    void makeFetchedDurable();

private:
    bool fetch(const Entry& entry, bool mayOverwrite);
    bool enterAndList(const Entry& entry);
    QList<Entry> childrenOf(const Entry& folder);
    // Counts children from first on as not downloaded, files and folders each.
    void countNotReached(const QList<Entry>& children, qsizetype first);
    int extensionPosition(const QString& extension) const;
    // Record the failure and what the run was doing; both return false.
    bool sessionFailed(const QString& doing);
    bool localFailure(const QString& doing, const QString& text);
    void publish();

    TFTPSession& m_session;
    WorkLog& m_log;
    DownJobHost& m_host;
    const DownParams& m_params;
    DownJobResult& m_result;
    DownStatus m_status;
    bool m_fetching = false;  // progress reports belong to the current file's fetch
    QStringList m_fetched;    // local paths of the files fetched and not yet made durable
};
