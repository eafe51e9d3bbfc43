/*
 * Checks that decide whether a listed remote name may be joined to a local folder path.
 */
#include "ftp/ftplistentry.h"

bool TFTPListEntry::isDotName(const QString& name) {
    return name == QLatin1String(".") || name == QLatin1String("..");
}

bool TFTPListEntry::isSafeLocalName(const QString& name) {
    if (name.isEmpty() || isDotName(name))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}
