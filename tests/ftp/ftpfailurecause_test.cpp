// The one-line cause a job gives the user for a failed FTP operation.
#include "ftp/ftpfailurecause.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

using Kind = TFTPError::Kind;

// Reply text passes through with line breaks turned into spaces; Closed, Refused and Untrusted get
// fixed wording whatever their text; Connection and Aborted keep their text as is.
TEST(FtpFailureCause, SaysWhatHappenedInOneLine) {
    struct Case {
        TFTPError error;
        QString cause;
    };
    // A timeout shows its limit in whole seconds: 60000 ms as 60 s, and 1500 ms as 2 s rather than
    // 1.
    const QList<Case> cases = {
        {{Kind::Reply, "Permission denied."}, "Permission denied."},
        {{Kind::Reply, "Quota exceeded.\nTry again later."}, "Quota exceeded. Try again later."},
        {{Kind::Closed, "Connection Closed Gracefully."}, "The connection to the server was lost."},
        {{Kind::Timeout, "Timed out waiting for the server's reply.", 60000}, "no answer in 60 s"},
        {{Kind::Timeout, "The data connection stalled.", 1500}, "no answer in 2 s"},
        {{Kind::Refused, "Connection refused"}, "connection refused"},
        {{Kind::Untrusted, "The server's certificate is not trusted (...)."}, "certificate not trusted"},
        {{Kind::Connection, "Host ftp.invalid not found"}, "Host ftp.invalid not found"},
        {{Kind::Aborted, "Connection closed; transfer aborted."}, "Connection closed; transfer aborted."},
    };
    // Each failure prints the error text, so a broken case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(ftpFailureCause(c.error), c.cause) << c.error.Text.toStdString();
}

// The plain sentence leads; a reply the server sent before hanging up follows, the session's own
// account of the close does not.
TEST(FtpFailureCause, ALostConnectionIsSaidPlainlyBeforeTheServersWords) {
    struct Case {
        TFTPError error;
        QString cause;
    };
    // Socket errors, like Closed ones, give only the sentence; a two-line reply is joined with a
    // space after it.
    const QList<Case> cases = {
        {{Kind::Reply, "OOPS: child died"}, "The connection to the server was lost. OOPS: child died"},
        {{Kind::Reply, "Timeout.\nGoodbye."}, "The connection to the server was lost. Timeout. Goodbye."},
        {{Kind::Closed, "The server closed the connection during the transfer."},
         "The connection to the server was lost."},
        {{Kind::Socket, "Connection reset by peer"}, "The connection to the server was lost."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lostConnectionCause(c.error), c.cause) << c.error.Text.toStdString();
}

}  // namespace
