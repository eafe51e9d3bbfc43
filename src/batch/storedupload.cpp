#include "batch/storedupload.h"

#include "app/mainsettings.h"
#include "app/settingsstore.h"

#include <QRect>

TFTPSettings storedUploadSettings() {
    SettingsStore store;
    return readMainSettings(store, defaultMainSettings(QRect())).UploadConnection;
}
