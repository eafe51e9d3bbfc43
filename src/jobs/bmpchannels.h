#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>

// The library loads a 32-bit BMP's pixels as they are stored, blue, green, red and a fourth byte: it
// ignores the colour masks of a bit-field file and takes the fourth byte as alpha even where the file
// has no alpha (most writers leave it zero, so the picture turns fully transparent). This puts each
// pixel's channels where the file's masks say they are, and makes the picture opaque unless the file
// has an alpha mask. header holds the first bytes of the file (at least up to its masks); images of
// other depths and headers that are not a BMP's are left as they are.
void applyBmpChannelMasks(const FreeImageApi& api, FIBITMAP* image, const QByteArray& header);

// Whether header is a 16-bit bit-field BMP's with masks other than the 5-6-5 and 5-5-5 the library
// knows: the library reads any other as 5-5-5, so such a file goes to the second reader.
bool hasForeign16BitMasks(const QByteArray& header);

// How many bytes of a BMP file applyBmpChannelMasks reads.
constexpr int kBmpMaskHeaderSize = 70;
