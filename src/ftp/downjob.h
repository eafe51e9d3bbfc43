#pragma once

#include "core/imageextensions.h"
#include "core/itemdata.h"
#include "core/worklog.h"
#include "ftp/ftperror.h"
#include "ftp/ftpitemdata.h"
#include "ftp/ftpsettings.h"
#include "ftp/ftptimelimits.h"

#include <QList>
#include <QString>
#include <QStringList>

class DownSteps;
class TFTPSession;

// What the download job takes from the main window when it starts.
struct DownParams {
    TFTPSettings Connection;  // host, login, port and proxy values of the download connection
    bool OverwriteOld = false;
    bool IncludeSubfolders = false;
    QString RemoteFolder;    // argument of the first CWD, also when empty
    QString DownloadFolder;  // created with its parents when missing
    ImageExtensions Extensions;
};

// The counters the download job publishes at the start of every fetch and at every progress report.
struct DownStatus {
    QString CurrentFileName;  // empty before the first fetch
    int FilesStarted = 0;
    qint64 CurrentFileSize = 0;
    qint64 CurrentFileBytes = 0;
};

// The download job's only window on the outside world; a progress window implements it with calls
// that run on the GUI thread while the job waits, a terminal or a test directly.
class DownJobHost {
public:
    virtual ~DownJobHost() = default;
    virtual DownParams loadParams() = 0;
    virtual void showStatus(const DownStatus& status) = 0;
    // Polled between entries, at every fetch and folder, at every progress report, and during every
    // wait of the session, which a cancel cuts short.
    virtual bool cancelRequested() = 0;
    // "Download folder don't exist. Operation terminated.": returns when the user has seen it.
    virtual void downloadFolderMissing() = 0;
};

// How one download run ended, with what the window needs to say what did not happen.
struct DownJobResult {
    enum class Ending {
        Completed,       // the log got its "Download stopped at" line (a cancel between files included)
        LogFailed,       // the log could not be created or written
        FolderUnusable,  // the download folder is empty or cannot be created; nothing was connected
        ConnectFailed,   // Connect failed; error says why
        FtpFailed,       // a folder change, listing or fetch failed, a cancel during a transfer included
    };
    Ending ending = Ending::LogFailed;
    TFTPError error;             // the failing session operation's error
    bool cancelled = false;      // the host asked to stop at some point
    QString doing;               // what the run was doing when it ended early ("connecting", "fetching
                                 // album/a.jpg", ...); empty when it ran to its end or was cancelled between
    QString cause;               // why it ended early, in one line (ftpFailureCause, or "cancelled"); empty
                                 // when it ran to its end
    int filesFetched = 0;        // files transferred in this run
    int filesKept = 0;           // files already present, left alone with overwrite off
    int filesNotDownloaded = 0;  // marked image files without a local file after their step, whose
                                 // fetch failed (an old copy it left in place is not the server's), or
                                 // never reached: marked top-level image rows after an early end, and
                                 // the listed images of folders the end of the run cut short
    int foldersNotCopied = 0;    // with sub-folders included: folders never entered or never listed, at
                                 // any depth, whose files are therefore unknown

    // The server closed the connection, or answered and hung up; cause then says so first
    // (lostConnectionCause).
    bool connectionLost = false;

    bool endedEarly() const { return !cause.isEmpty(); }

    QStringList fetchedPaths;  // the local paths of the files this run fetched whole
};

// One run of the download job, from creating its log to the stop line, on the calling thread with a
// session of its own. The rows are the main list's records in row order, marked or not.
class DownJob {
public:
    struct Setup {
        QString logPath;  // download.log in the log folder, unless told otherwise
        WorkLog::Echo echo;
        TFTPTimeLimits timeLimits;
        // A session logged in with the download connection, in its login folder: the run goes on with
        // it instead of connecting anew (while it is still connected).
        TFTPSession* loggedIn = nullptr;
    };

    DownJob(DownJobHost& host, const QList<ItemData>& rows, Setup setup);
    DownJobResult run();

private:
    void runLogged(DownJobResult& result);
    void writeHeader(const DownParams& params, bool folderUsable);
    bool connectAndEnter(TFTPSession& session, const QString& remoteFolder, DownJobResult& result);
    bool downloadRows(TFTPSession& session, DownSteps& steps, const DownParams& params);
    void countRowsNotReached(const DownParams& params, DownJobResult& result) const;
    void endEarly(DownJobResult& result, DownJobResult::Ending ending, const QString& doing);
    void noteLostConnection(const TFTPSession& session, DownJobResult& result) const;
    void writeStopLine();

    DownJobHost& m_host;
    QList<FTPItemData> m_items;
    DownParams m_params;
    qsizetype m_nextRow = 0;  // rows before it have had their step, or were passed over
    Setup m_setup;
    WorkLog m_log;
};
