/*
 * Reads the upload connection from the stored main settings as it stands, and fills its passwords
 * from the desktop's secret store. A keyring that does not answer is reported.
 */
#include "batch/storedupload.h"

#include "app/ftppasswords.h"
#include "app/mainsettings.h"
#include "app/modulesecretstore.h"
#include "app/settingsstore.h"
#include "batch/keyringsilence.h"

#include <QRect>

TFTPSettings storedUploadSettings() {
    SettingsStore store;
    MainSettings settings = readMainSettings(store, defaultMainSettings(QRect()));
    readFilePasswords(store, settings);
    return settings.UploadConnection;
}

void fillStoredUploadPasswords(TFTPSettings& settings, bool loginGiven) {
    ModuleSecretStore secrets;
    // A true result from fillStoredPasswords is reported as a keyring that did not answer.
    if (fillStoredPasswords(secrets, true, loginGiven, settings))
        printKeyringSilence();
}
