#pragma once

#include "jobs/convparams.h"
#include "jobs/jobhost.h"

#include <QList>

#include <functional>

class QFileInfo;
class WorkLog;

// The folder walk both batch jobs share. The root level is the main list's rows, in their order;
// each folder below is listed from the file system, in its order, and walked depth first. Every file
// whose record says take is handed to the job's file step and counted, whatever the step achieved.
class BatchWalker {
public:
    // The conversion joins folder and name with a separator; the print job keeps a separator at the
    // end of every folder path and joins without one.
    enum class PathStyle { Conversion, Print };

    struct Settings {
        QString rootPath;
        ImageExtensions extensions;
        bool includeSubfolders = false;
        PathStyle style = PathStyle::Conversion;
    };
    using FileStep = std::function<void(const WalkEntry& record)>;

    // status is the worker's published state: the walk sets its text and counts its files.
    BatchWalker(WalkHost& host, WorkLog& log, WorkerStatus& status, Settings settings);

    // Walks path; started once with the root path. A log write that fails throws WorkLogFailure.
    void walk(const QString& path, const FileStep& fileStep);

private:
    QList<WalkEntry> rootEntries();
    QList<WalkEntry> listFolder(const QString& path);
    bool takesEntry(const QFileInfo& info) const;
    WalkEntry entryFor(const QFileInfo& info, const QString& path) const;
    QString subPath(const QString& path, const WalkEntry& folder) const;
    void showStatus(const QString& text);

    WalkHost& m_host;
    WorkLog& m_log;
    WorkerStatus& m_status;
    Settings m_settings;
};
