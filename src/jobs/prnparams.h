#pragma once

#include "core/imageextensions.h"

#include <QString>

// The snapshot a print job works from, taken once at its start.
struct PrnParams {
    bool IncludeSubfolders = false;
    QString RootPath;
    QString ProgramFolder;  // ends with a separator
    bool ReduceLarge = false;
    bool FitSmall = false;
    bool RotateForFit = false;
    bool LeaveBorders = false;
    bool CenterHorizontally = false;
    bool CenterVertically = false;
    ImageExtensions Extensions;
};
