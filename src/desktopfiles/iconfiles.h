#pragma once

#include <QString>

// Writes the program's icon into an icon theme below folder: hicolor/NxN/apps/vantorix.png at the usual
// sizes and hicolor/scalable/apps/vantorix.svg. False, with the reason in error, when a file could not
// be written.
bool writeIconFiles(const QString& folder, QString* error);
