#pragma once

#include <QString>

// Creates the folder and every missing parent when it does not exist yet.
// True when the folder exists afterwards.
bool ensureFolder(const QString& path);
