#pragma once

#include <QStringList>

// `vantorix-batch print ...`: the print job from a terminal. Needs a QGuiApplication. Returns the exit
// status.
int runPrintCommand(const QStringList& args);
