#pragma once

#include <QStringList>

// vantorix-batch upload: runs the upload job over the rows of a local folder, as the windowed program
// runs it after Convert and Print. Usage and exit statuses in kUploadUsage.
int runUploadCommand(const QStringList& args);
