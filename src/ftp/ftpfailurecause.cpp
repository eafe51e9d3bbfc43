/*
 * Turns a TFTPError into the one-line cause shown to the user, and builds the log line a transfer
 * job writes when it stops early. serverHungUp also asks the session whether the control
 * connection has ended, so that a refused command can be told apart from a server that answered
 * and then went away.
 */
#include "ftp/ftpfailurecause.h"

#include "ftp/ftpsession.h"

namespace {

// Reply texts may run over several lines.
QString oneLine(const QString& text) {
    return text.simplified();
}

}  // namespace

QString ftpFailureCause(const TFTPError& error) {
    using Kind = TFTPError::Kind;
    switch (error.ErrorKind) {
        case Kind::Closed:
            return lostConnectionCause(error);
        case Kind::Timeout:
            // Rounds the limit up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2, so "no
            // answer in 2 s"; a limit of 0 gives 0.
            return QStringLiteral("no answer in %1 s").arg((error.LimitMs + 999) / 1000);
        case Kind::Refused:
            return QStringLiteral("connection refused");
        case Kind::Untrusted:
            return QStringLiteral("certificate not trusted");
        default:
            // simplified() turns the line breaks of a multi-line reply, and runs of blanks, into
            // single spaces, so the cause stays on one line.
            return oneLine(error.Text);
    }
}

// A Closed error's text is the session's own account of the close, not the server's words.
QString lostConnectionCause(const TFTPError& error) {
    const QString lost = QStringLiteral("The connection to the server was lost.");
    // Only a Reply error adds its text. A Closed error, which is what ftpFailureCause passes,
    // gives the plain sentence alone.
    const QString said = error.ErrorKind == TFTPError::Kind::Reply ? oneLine(error.Text) : QString();
    return said.isEmpty() ? lost : lost + u' ' + said;
}

bool serverHungUp(const TFTPSession& session, const TFTPError& error) {
    constexpr int kHangUpGraceMs = 300;
    // A Reply error counts as a hang-up only when the control connection is seen ended within
    // kHangUpGraceMs (300 ms); a Closed error counts at once.
    return error.ErrorKind == TFTPError::Kind::Closed ||
           (error.ErrorKind == TFTPError::Kind::Reply && session.controlConnectionEnded(kHangUpGraceMs));
}

QString jobStopCause(const TFTPError& error, bool cancelled) {
    return cancelled ? QStringLiteral("cancelled") : ftpFailureCause(error);
}

QString endedEarlyLine(const QString& job, const QString& doing, const QString& cause) {
    // With doing "fetching a.jpg" the line reads "Download ended early while fetching a.jpg:
    // cause"; with doing empty, "Download ended early: cause".
    const QString what = doing.isEmpty() ? QString() : QStringLiteral(" while ") + doing;
    return job + QStringLiteral(" ended early") + what + QStringLiteral(": ") + cause;
}
