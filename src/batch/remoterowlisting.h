#pragma once

#include "batch/downloadrequest.h"
#include "core/itemdata.h"
#include "ftp/ftpwait.h"

#include <QList>

#include <memory>
#include <variant>

class TFTPSession;

// Why the rows could not be listed: what to tell the user and the exit status to end with.
struct ListingFailure {
    QString reason;
    int exitCode = 1;
};

// The rows as the main list shows them after a connect, in listing order, and the session that listed
// them, back in its login folder, for the download to go on with; null when it could not go back.
struct RemoteListing {
    QList<ItemData> rows;
    std::unique_ptr<TFTPSession> session;

    RemoteListing();
    RemoteListing(RemoteListing&&) noexcept;
    ~RemoteListing();
};

// Connects with the request's connection, enters its remote folder and lists it; names, when given,
// mark exactly those rows. cancel cuts the session's waits short.
std::variant<RemoteListing, ListingFailure, UsageError> listRemoteRows(const DownloadRequest& request,
                                                                       const TFTPCancelCheck& cancel);
