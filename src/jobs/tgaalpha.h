#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>

// The library loads a 16-bit Targa picture as 5-5-5 colour and drops the top bit of each pixel, which
// the file marks as alpha when its descriptor counts attribute bits (one, or more as some writers put
// it). For such a file (uncompressed or run-length encoded), the picture at 32 bits with that bit as its
// alpha, from file, the whole file; otherwise, or when the file is cut short, the image as it is.
FiBitmap withTgaAlphaBit(const FreeImageApi& api, FiBitmap image, const QByteArray& file);

constexpr qint64 kTgaHeaderSize = 18;

// Whether a Targa file (its header at least) stores its bottom row first, the format's usual order.
// The library reads such pictures upside down, and writes its own top row first under that mark.
bool tgaStoredBottomUp(const QByteArray& file);
