#pragma once

#include "batch/connectionoptions.h"
#include "batch/usageerror.h"
#include "ftp/upjob.h"

#include <QStringList>

#include <variant>

// An upload asked for on the command line, checked; the rows are read from FOLDER when it runs.
struct UploadRequest {
    UpParams params;
    QString folder;  // absolute, its entries are the rows
    bool allFiles = false;
    QStringList names;  // when given, the only rows marked
    QString logPath;
    bool quiet = false;
};

extern const char* const kUploadUsage;

// Parses the arguments after "upload" over the stored upload settings, lookup giving the passwords
// the settings file does not hold. programFolder ends with a
// separator and holds img_ext.lst.
std::variant<UploadRequest, UsageError> parseUploadRequest(const QStringList& args,
                                                           const QString& programFolder,
                                                           const TFTPSettings& stored,
                                                           const StoredPasswordLookup& lookup = {});
