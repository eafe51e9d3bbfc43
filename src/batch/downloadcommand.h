#pragma once

#include <QStringList>

// vantorix-batch download: runs the download job over the rows of a remote folder, as the windowed
// program runs it before Convert and Print. Usage and exit statuses in kDownloadUsage.
int runDownloadCommand(const QStringList& args);
