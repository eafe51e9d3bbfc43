#include "app/hostnotfound.h"

#include "ftp/ftpfailurecause.h"

// The cause goes on a second line only when the error is set and ftpFailureCause returns non-empty
// text.
QString hostNotFoundText(const TFTPError& error) {
    const QString text = QStringLiteral("Host not found. Operation aborted.");
    const QString cause = error.isSet() ? ftpFailureCause(error) : QString();
    return cause.isEmpty() ? text : text + u'\n' + cause;
}
