#pragma once

#include "ftp/ftpsettings.h"

// The upload connection as the main window stored it: host, login, the passwords the settings file
// holds, port, proxy values, upload folder
// and overwrite rule. Values not stored read as a first run has them. The store is only read.
TFTPSettings storedUploadSettings();

// Fills in the upload connection's passwords from the desktop's secret store, loading the store only
// here (see fillStoredPasswords). Says on standard error when the store did not answer.
void fillStoredUploadPasswords(TFTPSettings& settings, bool loginGiven);
