#pragma once

#include <QStringList>

// `vantorix-batch convert ...`: the conversion job from a terminal. Returns the exit status.
int runConvertCommand(const QStringList& args);
