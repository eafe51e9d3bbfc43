#pragma once

#include "batch/usageerror.h"
#include "core/itemdata.h"
#include "jobs/convparams.h"

#include <QList>
#include <QStringList>

#include <variant>

// A conversion asked for on the command line, checked and ready to run.
struct ConvertRequest {
    ConvOptions options;
    QList<ItemData> rows;  // the root rows, marked as the names or the listing rules say
    QString logPath;
    bool quiet = false;
    int jobs = 0;  // helper processes; 0: one per core
    bool preshrink = true;
};

extern const char* const kConvertUsage;

// Parses the arguments after "convert" and builds the root rows from the folder. programFolder ends
// with a separator and holds img_ext.lst; the log goes to the log folder unless --log names another.
std::variant<ConvertRequest, UsageError> parseConvertRequest(const QStringList& args,
                                                             const QString& programFolder);
