/*
 * Reads the download connection from the stored main settings, taking the remote path from the
 * path box and the local path from the download folder. On request, it fills in the passwords from
 * the desktop's secret store.
 */
#include "batch/storeddownload.h"

#include "app/ftppasswords.h"
#include "app/mainsettings.h"
#include "app/modulesecretstore.h"
#include "app/settingsstore.h"
#include "batch/keyringsilence.h"

#include <QRect>

TFTPSettings storedDownloadSettings() {
    SettingsStore store;
    MainSettings settings = readMainSettings(store, defaultMainSettings(QRect()));
    readFilePasswords(store, settings);
    TFTPSettings download = settings.DownloadConnection;
    download.RemotePath = settings.FTPPath;
    download.LocalPath = settings.DownSavePath;
    return download;
}

void fillStoredDownloadPasswords(TFTPSettings& settings, bool loginGiven) {
    ModuleSecretStore secrets;
    // A true result from fillStoredPasswords is reported as a keyring that did not answer.
    if (fillStoredPasswords(secrets, false, loginGiven, settings))
        printKeyringSilence();
}
