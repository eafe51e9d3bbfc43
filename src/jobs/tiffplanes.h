#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>

// Tiled TIFF pages that keep each sample in a plane of its own, which neither the library nor Qt's
// reader gives: colour with or without alpha, 8 or 16 bits a sample, read tile by tile through the
// codec under the library into a bitmap of the same depth (16-bit samples as the library's RGB16 or
// RGBA16 types). Alpha comes as stored. Null for every other page, or when the codec cannot be reached.
FiBitmap planarTiledPage(const FreeImageApi& api, const QByteArray& path, int index);
