#include "batch/storedupload.h"

#include "app/ftppasswords.h"
#include "app/mainsettings.h"
#include "app/modulesecretstore.h"
#include "app/settingsstore.h"

#include <QRect>

TFTPSettings storedUploadSettings() {
    SettingsStore store;
    MainSettings settings = readMainSettings(store, defaultMainSettings(QRect()));
    readFilePasswords(store, settings);
    return settings.UploadConnection;
}

void fillStoredUploadPasswords(TFTPSettings& settings, bool loginGiven) {
    ModuleSecretStore secrets;
    fillStoredPasswords(secrets, true, loginGiven, settings);
}
