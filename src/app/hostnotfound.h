#pragma once

#include "ftp/ftperror.h"

#include <QString>

// What the windows say when a connection could not be made: "Host not found. Operation aborted."
// and, on the line below, why.
QString hostNotFoundText(const TFTPError& error);
