#pragma once

#include "ftp/ftpsettings.h"

// The download connection as the main window stored it: host, login, the passwords the settings file
// holds, port, proxy values and overwrite
// rule, RemotePath from its path box and LocalPath from its download folder. Values not stored read
// as a first run has them. The store is only read, never written.
TFTPSettings storedDownloadSettings();

// Fills in the download connection's passwords from the desktop's secret store, loading the store only
// here (see fillStoredPasswords). Says on standard error when the store did not answer.
void fillStoredDownloadPasswords(TFTPSettings& settings, bool loginGiven);
