#include "app/hostnotfound.h"

QString hostNotFoundText(const TFTPError& error) {
    const QString text = QStringLiteral("Host not found. Operation aborted.");
    return error.Text.isEmpty() ? text : text + u'\n' + error.Text;
}
