#pragma once

#include <QString>

// Text from a server made safe for a terminal: control characters written as \xNN escapes and
// backslashes doubled, so that a name can neither break a line nor drive the terminal.
QString printableName(const QString& name);
