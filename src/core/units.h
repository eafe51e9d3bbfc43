#pragma once

#include <QtGlobal>

// Sizes in the units of the size fields: 0 pixels, 1 inches (72 pixels each), 2 centimetres
// (28 pixels each). Any other index counts as pixels.

// Nearest integer, an exact half to the even neighbour.
qint64 roundHalfEven(double value);

int unitsToPixels(int unitsIndex, double value);
// Whole pixels, or inches and centimetres rounded to two decimals (halves to even).
double pixelsToUnits(int unitsIndex, int pixels);
