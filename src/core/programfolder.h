#pragma once

#include <QString>

// The folder of the running executable, with a trailing separator: where the program's data files,
// logs and default folders live.
QString programFolder();

// Makes programFolder() answer folder (with a trailing separator added) instead; an empty folder
// goes back to the executable's. For programs that are not installed in the program folder, such
// as tests.
void overrideProgramFolder(const QString& folder);
