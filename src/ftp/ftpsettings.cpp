/*
 * Gives the first-run download connection its local folder from the writable places.
 */
#include "ftp/ftpsettings.h"

#include "core/writableplaces.h"

TFTPSettings TFTPSettings::downloadDefaults() {
    TFTPSettings settings;
    settings.LocalPath = defaultDownloadedFolder();
    return settings;
}
