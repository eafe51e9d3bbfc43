#include "batch/storeddownload.h"

#include "app/mainsettings.h"
#include "app/settingsstore.h"

#include <QRect>

TFTPSettings storedDownloadSettings() {
    SettingsStore store;
    const MainSettings settings = readMainSettings(store, defaultMainSettings(QRect()));
    TFTPSettings download = settings.DownloadConnection;
    download.RemotePath = settings.FTPPath;
    download.LocalPath = settings.DownSavePath;
    return download;
}
