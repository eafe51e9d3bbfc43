#pragma once

#include "batch/connectionoptions.h"
#include "batch/usageerror.h"
#include "ftp/downjob.h"

#include <QStringList>

#include <variant>

// A download asked for on the command line, checked; the rows come from the server when it runs.
struct DownloadRequest {
    DownParams params;  // RemoteFolder is REMOTE_PATH, the folder whose entries are the rows
    bool allFiles = false;
    QStringList names;  // when given, the only rows marked
    QString logPath;
    bool quiet = false;
};

extern const char* const kDownloadUsage;

// Parses the arguments after "download" over the stored download settings, lookup giving the
// passwords the settings file does not hold. programFolder ends with a
// separator and holds img_ext.lst; the log goes to the log folder unless --log names another.
std::variant<DownloadRequest, UsageError> parseDownloadRequest(const QStringList& args,
                                                               const QString& programFolder,
                                                               const TFTPSettings& stored,
                                                               const StoredPasswordLookup& lookup = {});
