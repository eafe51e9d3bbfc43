/*
 * Builds the rows of a remote folder for the download command. It opens a new session, enters the
 * request's remote folder, lists it and turns the entries into rows, marking the named entries
 * when names are given. The session travels inside the listing so the download can reuse the same
 * login; before that, it is taken back to its login folder. Each failure becomes a ListingFailure
 * with its exit status, or a UsageError for a name the folder does not list.
 */
#include "batch/remoterowlisting.h"

#include "batch/failuretext.h"
#include "batch/jobreport.h"
#include "batch/printablename.h"
#include "ftp/ftpsession.h"
#include "ftp/remoterows.h"

#include <algorithm>

namespace {

// A refusal by the server maps to exit status 1, with the text built from the session's error.
ListingFailure refused(const TFTPSession& session) {
    return {failureText(session.error()), kExitSomeFailed};
}

std::optional<UsageError> markNamed(QList<ItemData>& rows, const QStringList& names, const QString& folder) {
    if (names.isEmpty())
        return std::nullopt;
    for (const QString& name : names) {
        // Every name is checked before any row is marked, so an unknown name leaves the rows with
        // their listing marks. The error is returned in that case.
        if (std::none_of(rows.cbegin(), rows.cend(), [&](const ItemData& row) { return row.Name == name; }))
            return UsageError{
                QStringLiteral("'%1' is not an entry of the remote folder '%2' that can be listed")
                    .arg(printableName(name), printableName(folder))};
    }
    for (ItemData& row : rows)
        row.Marked = names.contains(row.Name);
    return std::nullopt;
}

}  // namespace

RemoteListing::RemoteListing() = default;
RemoteListing::RemoteListing(RemoteListing&&) noexcept = default;
RemoteListing::~RemoteListing() = default;

std::variant<RemoteListing, ListingFailure, UsageError> listRemoteRows(const DownloadRequest& request,
                                                                       const TFTPCancelCheck& cancel) {
    const DownParams& params = request.params;
    RemoteListing listing;
    listing.session = std::make_unique<TFTPSession>();
    TFTPSession& session = *listing.session;
    session.applySettings(params.Connection);
    session.setCancelCheck(cancel);
    if (!session.Connect()) {
        if (session.error().fromServer())
            return refused(session);
        return ListingFailure{QStringLiteral("Host not found. Operation aborted."), kExitUnreachable};
    }
    // The login folder is read only when a folder will be entered, because only then must the
    // session return to it.
    const std::optional<QString> home =
        params.RemoteFolder.isEmpty() ? std::optional<QString>() : session.CurrentFolder();
    if (!params.RemoteFolder.isEmpty() && !session.EnterFolder(params.RemoteFolder))
        return refused(session);
    if (!session.ListFolder())
        return refused(session);
    const LocalListingOptions options{request.allFiles, params.IncludeSubfolders, 1};
    listing.rows = remoteRows(session.ListingEntries(), params.Extensions, options);
    if (auto error = markNamed(listing.rows, request.names, params.RemoteFolder))
        return *error;
    // When the way back fails, or the login folder could not be read, the session is dropped. The
    // listing is still returned, with its rows and a null session.
    if (!params.RemoteFolder.isEmpty() && !(home && session.EnterFolder(*home)))
        listing.session.reset();
    return listing;
}
