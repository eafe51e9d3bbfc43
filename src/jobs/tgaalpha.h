#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>

// The library loads a 16-bit Targa picture as 5-5-5 colour and drops the top bit of each pixel, which
// the file marks as alpha when its descriptor counts attribute bits (one, or more as some writers put
// it). For such a file (uncompressed or run-length encoded), the picture at 32 bits with that bit as its
// alpha, from file, the whole file; otherwise, or when the file is cut short, the image as it is.
FiBitmap withTgaAlphaBit(const FreeImageApi& api, FiBitmap image, const QByteArray& file);
