#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>

// The load flags for a PNG: the stored samples are kept as they are. The library would apply a gAMA
// chunk at the file's own depth, which merges neighbouring levels of a 1-, 2- or 4-bit grey picture.
int pngLoadFlags();

// A 1-, 2- or 4-bit grey PNG with a transparent grey comes out of the library expanded to 8 bits, but
// with the transparent entry still at the stored grey value; the entry is moved to the expanded one.
void mendLowDepthGreyTransparency(const FreeImageApi& api, FIBITMAP* image, const QByteArray& path);

// The ICC profile of a PNG's iCCP chunk, which the library does not read; empty when the file has none
// or it does not inflate.
QByteArray pngIccProfile(const QByteArray& path);
