#pragma once

#include <QString>

#include <utility>

// Why the last session operation failed, and the text to show for it.
struct TFTPError {
    enum class Kind {
        None,
        Connection,  // no connection to the server could be made (the host lookup failed, ...)
        Refused,     // nothing listens at the server's port
        Closed,      // the server closed the control or data connection
        Socket,      // the control or data connection broke, or carried something that is no FTP
        Reply,       // the server answered with a code the operation does not accept
        Timeout,     // a time limit ran out: LimitMs
        Cancelled,   // the owner's cancel check said stop
        Local,       // a local file, or an argument that cannot be sent
        Aborted,     // the transfer was aborted by the owner or ended aborted by the server
        TooLarge,    // a listing past the limit
        Untrusted,   // the server's certificate failed the checks and its fingerprint is not trusted
    };

    TFTPError() = default;
    TFTPError(Kind kind, QString text, int limitMs = 0)
        : ErrorKind(kind), Text(std::move(text)), LimitMs(limitMs) {}

    Kind ErrorKind = Kind::None;
    QString Text;
    int LimitMs = 0;  // for a Timeout, the limit that ran out

    bool isSet() const { return ErrorKind != Kind::None; }
    // The server was reached and said no (a refused command, an untrusted certificate, a connection
    // it closed): the text tells the user more than that the host could not be reached.
    bool fromServer() const {
        return ErrorKind == Kind::Reply || ErrorKind == Kind::Untrusted || ErrorKind == Kind::Closed;
    }
};
