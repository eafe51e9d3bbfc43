#pragma once

#include <QString>

// The folder of the running executable, with a trailing separator: where the program's data files,
// logs and default folders live.
QString programFolder();
