#pragma once

#include "jobs/freeimageapi.h"

#include "jobs/printpicture.h"

// The picture a printer gets of an image, at the image's own size: a standard bitmap as it is, or
// laid over the library's default background when it is transparent or has a background colour;
// 16-bit colour reduced to 8 bits a channel, floating point colour tone mapped, the magnitude of a
// complex image and any other image type scaled linearly to a standard bitmap.
// Colours described by an RGB profile are drawn in sRGB. Alpha is not printed. Null when the library cannot
// make the picture.
PrintPicture printableImage(const FreeImageApi& api, FIBITMAP* image);
