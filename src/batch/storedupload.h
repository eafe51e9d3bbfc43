#pragma once

#include "ftp/ftpsettings.h"

// The upload connection as the main window stored it: host, login, port, proxy values, upload folder
// and overwrite rule. Values not stored read as a first run has them. The store is only read.
TFTPSettings storedUploadSettings();
