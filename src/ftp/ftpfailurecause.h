#pragma once

#include "ftp/ftperror.h"

#include <QString>

// Why an FTP operation failed, in one line for the user: the server's reply for a refused command,
// "The connection to the server was lost." when the server closed it, "no answer in N s" (N the
// limit that ran out), "connection refused", "certificate not trusted", and otherwise the system's
// own text (a host lookup, ...).
QString ftpFailureCause(const TFTPError& error);

// A connection the server ended, said plainly first: "The connection to the server was lost.", then
// the server's last reply when that was what failed (vsftpd's "OOPS: child died").
QString lostConnectionCause(const TFTPError& error);

class TFTPSession;

// Whether the failure error of session's last operation means the server is gone: it closed the
// connection, or answered and hung up (waiting a moment to see which).
bool serverHungUp(const TFTPSession& session, const TFTPError& error);

// Why a transfer job ended early: "cancelled" once the user asked to stop, else the failure's cause.
QString jobStopCause(const TFTPError& error, bool cancelled);

// The log line a transfer job writes when it ends early: "Download ended early while fetching
// a.jpg: 550 No such file." ("while ..." left out when doing is empty).
QString endedEarlyLine(const QString& job, const QString& doing, const QString& cause);
