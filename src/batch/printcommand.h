#pragma once

#include <QStringList>

// `vantorix-batch print ...`: the print job from a terminal, in the application the printing module
// makes. Returns the exit status.
int runPrintCommand(const QStringList& args);
