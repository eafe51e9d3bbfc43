#pragma once

#include <QString>

// Creates the folder at path together with every missing parent, unless a folder is already there.
// True when a folder exists at path afterwards; false for an empty path or when creation failed.
bool ensureFolder(const QString& path);
