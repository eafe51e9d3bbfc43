#pragma once

#include "batch/usageerror.h"
#include "core/itemdata.h"
#include "jobs/prnparams.h"

#include <QList>
#include <QStringList>

#include <variant>

// A print run asked for on the command line, checked and ready to run.
struct PrintRequest {
    PrnParams params;
    QList<ItemData> rows;  // the root rows, marked as the names or the listing rules say
    QString printer;       // empty: the system's default printer
    QString logPath;
    bool quiet = false;
};

extern const char* const kPrintUsage;

// Parses the arguments after "print" and builds the root rows from the folder. programFolder ends
// with a separator and holds img_ext.lst; the log goes to the log folder unless --log names another.
std::variant<PrintRequest, UsageError> parsePrintRequest(const QStringList& args,
                                                         const QString& programFolder);
