#pragma once

#include "jobs/freeimageapi.h"

#include <QByteArray>

// A PNG writer for the pictures the library's own writer stores, giving the same pixels, chunks and
// metadata in less time: each row filtered by the heuristic the library's writer uses, compressed with
// libdeflate.

// The level of libdeflate used: the lowest whose median file is no larger than the library writer's on
// each set of photos measured (see the PNG writer section of bench/README.md).
constexpr int kPngCompressionLevel = 5;

// The picture encoded as PNG, or empty when it is of a kind this encoder does not write (the caller then
// uses the library's writer).
QByteArray encodePng(const FreeImageApi& api, FIBITMAP* image);

// The same at another libdeflate level (1 to 12).
QByteArray encodePngAtLevel(const FreeImageApi& api, FIBITMAP* image, int level);
