#pragma once

#include "ftp/ftperror.h"
#include "ftp/ftplistentry.h"
#include "ftp/ftpsettings.h"

#include <QList>
#include <QString>

// One request to a browsing session, and what it did.
struct BrowseRequest {
    // GoTo: to a folder named from the login folder; MakeFolder: a sub-folder made in the current
    // folder, which is listed again.
    enum class Kind { Connect, Enter, Up, List, GoTo, MakeFolder };
    Kind kind = Kind::List;
    TFTPSettings connection;  // Connect
    // Connect: the folder entered after the login, none when empty; Enter, MakeFolder: the folder's
    // name; GoTo: the folder's path from the login folder, the login folder itself when empty.
    QString folder;
    // Connect: the folder is entered and listed inside the login, before the type command; a failure
    // there fails the connection.
    bool atLogin = false;
    // Up: "LIST *" before the listing, its answer unused.
    bool probeBeforeListing = false;
};

struct BrowseAnswer {
    BrowseRequest::Kind kind = BrowseRequest::Kind::List;
    bool ok = false;          // every step was done
    bool connected = false;   // the session is open now
    bool moved = false;       // Enter, Up, GoTo: the server changed folder
    bool made = false;        // MakeFolder: the server made the folder
    bool folderGone = false;  // Connect: the folder was refused; the server stays in the login folder
    bool listed = false;      // entries hold the listing of the current folder
    // Why not ok. A connection the server closed is a Closed error whose text is the server's last
    // reply, empty when it sent none.
    TFTPError error;
    QString host;
    QString serverFingerprint;  // of the certificate shown at a Connect with TLS
    QList<TFTPListEntry> entries;
};
