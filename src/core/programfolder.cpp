/*
 * Answers the executable's folder with a trailing slash, unless a folder set by
 * overrideProgramFolder replaces it.
 */
#include "core/programfolder.h"

#include <QCoreApplication>

namespace {
QString overridden;
}

QString programFolder() {
    if (!overridden.isEmpty())
        return overridden;
    return QCoreApplication::applicationDirPath() + u'/';
}

void overrideProgramFolder(const QString& folder) {
    overridden = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}
