#pragma once

#include "jobs/convparams.h"
#include "jobs/walksink.h"

#include <QList>

#include <functional>

class QFileInfo;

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
        // The folder the job writes into: never walked, at any depth, nor as a marked root row, so that
        // a run does not take in what an earlier one wrote. Empty for none.
        QString outputFolder;
        // Asked for every file the walk would hand on; a file it turns down is passed over without
        // being shown or counted. Empty: every file is handed on.
        std::function<bool(const WalkEntry&)> takesFile;
    };
    BatchWalker(WalkSink& sink, Settings settings);

    // Walks path; started once with the root path. A log write that fails throws WorkLogFailure.
    void walk(const QString& path);

private:
    QList<WalkEntry> rootEntries();
    QList<WalkEntry> listFolder(const QString& path);
    bool takesEntry(const QFileInfo& info) const;
    WalkEntry entryFor(const QFileInfo& info, const QString& path) const;
    QString subPath(const QString& path, const WalkEntry& folder) const;
    bool isOutputFolder(const QString& path) const;

    WalkSink& m_sink;
    Settings m_settings;
};
