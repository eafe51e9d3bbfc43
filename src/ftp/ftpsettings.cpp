#include "ftp/ftpsettings.h"

#include <QCoreApplication>

TFTPSettings TFTPSettings::downloadDefaults() {
    TFTPSettings settings;
    settings.LocalPath = QCoreApplication::applicationDirPath() + QStringLiteral("/Downloaded");
    return settings;
}
