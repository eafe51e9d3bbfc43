#pragma once

#include "jobs/fihandles.h"

// An image of a type other than the standard bitmap, turned into one by the library's own conversions:
// 16-bit colour by its 24- and 32-bit conversions, floating point colour by its tone mapping, the
// magnitude of a complex image and every other type (16-bit grey, floats) scaled linearly. Null for a
// standard bitmap, and for a type the library cannot convert.
FiBitmap standardBitmapOf(const FreeImageApi& api, FIBITMAP* image);

// The image at 24 bits per pixel, through standardBitmapOf when the library's 24-bit conversion does
// not take its type. Null when no conversion takes it.
FiBitmap convertTo24Bits(const FreeImageApi& api, FIBITMAP* image);

// The image at 8 bits a channel: 32 bits per pixel when it has transparency, 24 otherwise. Null when
// no conversion takes it.
FiBitmap convertTo8BitChannels(const FreeImageApi& api, FIBITMAP* image);
