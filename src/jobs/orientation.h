#pragma once

#include "jobs/fihandles.h"

#include <QSize>

// The EXIF orientation a camera records instead of turning the pixels: 1 upright, 2 to 8 the
// mirrorings and quarter turns that bring the stored picture upright.

// The orientation an image loaded by the library carries; 1 when it has none or an unknown value.
int exifOrientation(const FreeImageApi& api, FIBITMAP* image);

// The size a picture stored at size shows upright: sides swapped for the quarter turns (5 to 8).
QSize uprightSize(QSize size, int orientation);

// The image turned upright for its own orientation, its EXIF recording it as upright so that no writer
// stores the old orientation with the turned pixels. The image itself when it is upright already; null when
// the library cannot turn it.
FiBitmap uprightImage(const FreeImageApi& api, FiBitmap image);
