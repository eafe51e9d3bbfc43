#pragma once

#include "core/imageextensions.h"
#include "core/itemdata.h"
#include "core/worklog.h"
#include "ftp/ftperror.h"
#include "ftp/ftpsettings.h"
#include "ftp/ftptimelimits.h"

#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>

class TFTPSession;
class UpSteps;

// What the upload job takes from the main window when it starts.
struct UpParams {
    TFTPSettings Connection;  // the upload connection: server, login, proxy values, RemotePath, OverwriteOld
    bool IncludeSubfolders = false;
    ImageExtensions Extensions;
    // The local files of this run (the conversion before the upload wrote them), as runFileKey gives
    // them: the log names the files to upload that were there before. Unset: no such distinction.
    std::optional<QSet<QString>> ThisRunFiles;
    bool OnlyThisRunFiles = false;  // with ThisRunFiles: the files from before are not sent
};

// The counters the upload job publishes at the start of every upload step and at every progress report.
struct UpStatus {
    QString CurrentFileName;
    int FilesStarted = 0;  // also the number of the current file
    int FilesTotal = 0;    // the count pass's result
    qint64 CurrentFileSize = 0;
    qint64 CurrentFileBytes = 0;
};

// The upload job's only window on the outside world; a progress window implements it with calls that
// run on the GUI thread while the job waits, a terminal or a test directly.
class UpJobHost {
public:
    virtual ~UpJobHost() = default;
    // Both read once, together, when the job starts.
    virtual UpParams loadParams() = 0;
    virtual QList<ItemData> loadRootItems() = 0;
    virtual void showStatus(const UpStatus& status) = 0;
    // Polled before every entry, at every upload step, in folder walks, at every progress report and
    // during every wait of the session, which a cancel cuts short.
    virtual bool cancelRequested() = 0;
};

// A file the server refused on its own (its name, its size, the permission for it); the run went on.
struct RefusedFile {
    QString path;    // below the upload folder, names joined by "/"
    QString reason;  // the server's reply, in one line
};

// How one upload run ended, with what the window needs to say what did not happen.
struct UpJobResult {
    enum class Ending {
        Completed,      // the entry loop ran to its end or stopped at a check, and the session was closed
        LogFailed,      // the log could not be created or written; a log that cannot be created stops the
                        // job before it connects
        ConnectFailed,  // Connect failed; error says why (the host cannot be reached, or refused the login)
        FtpFailed,      // the upload folder, a folder change, MKD, DELE, STOR, a listing, a local file or a
                        // local name that cannot be sent failed: the run ended there
    };
    Ending ending = Ending::FtpFailed;
    TFTPError error;           // the failing operation's error
    bool cancelled = false;    // the host asked to stop at some point
    QString doing;             // what the run was doing when it ended early ("connecting to h:21",
                               // "storing album/a.jpg", ...); empty when it ran to its end or was
                               // cancelled between files
    QString cause;             // why it ended early, in one line (ftpFailureCause, or "cancelled"); empty
                               // when it ran to its end
    int filesTotal = 0;        // the count pass's result: marked files, image or not, and the images below
                               // marked folders
    int filesStored = 0;       // files that arrived whole on the server
    int filesLeftAlone = 0;    // marked images already on the server, left alone with overwrite off
    int filesNotUploaded = 0;  // marked images whose upload step began but that were neither stored nor left
                               // (the refused files among them)
    QList<RefusedFile> refused;  // in the order of the walk

    bool endedEarly() const { return !cause.isEmpty(); }
    // Files of the count that are not on the server by this run: failed, never reached after an early
    // end, or not images.
    int filesNotTransferred() const { return std::max(0, filesTotal - filesStored - filesLeftAlone); }
};

// One run of the upload job, on the calling thread with a session of its own, writing its log.
class UpJob {
public:
    struct Setup {
        QString logPath;  // upload.log in the log folder, unless told otherwise
        QString leftoversPath;  // the file that remembers what runs left on servers; empty: this run only
        WorkLog::Echo echo;
        TFTPTimeLimits timeLimits;
    };

    UpJob(UpJobHost& host, Setup setup);
    UpJobResult run();

private:
    void runLogged(UpJobResult& result);
    bool connectAndEnter(TFTPSession& session, UpSteps& steps, UpJobResult& result);
    void endEarly(UpJobResult& result, UpJobResult::Ending ending, const QString& doing, bool serverGone = false);
    void endFailed(const TFTPSession& session, UpJobResult& result, const QString& doing);

    UpJobHost& m_host;
    Setup m_setup;
    WorkLog m_log;
};
