#pragma once

#include "batch/downloadrequest.h"
#include "core/itemdata.h"
#include "ftp/ftpwait.h"

#include <QList>

#include <variant>

// Why the rows could not be listed: what to tell the user and the exit status to end with.
struct ListingFailure {
    QString reason;
    int exitCode = 1;
};

// Connects with the request's connection, enters its remote folder and lists it: the rows as the main
// list shows them after a connect, in listing order; names, when given, mark exactly those rows.
// cancel cuts the session's waits short.
std::variant<QList<ItemData>, ListingFailure, UsageError> listRemoteRows(const DownloadRequest& request,
                                                                         const TFTPCancelCheck& cancel);
