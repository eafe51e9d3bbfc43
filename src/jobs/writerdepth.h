#pragma once

#include "jobs/imageprep.h"

// The image at a depth the format's writer stores as it is. The library's writers take some depths they
// cannot store and write them anyway: 16-bit colour per pixel reads past each row in the PNG and TIFF
// writers, 48- and 64-bit BMP and TGA files open nowhere, XPM reads 32-bit pixels as 24-bit ones, TGA
// takes 5-6-5 pixels for 5-5-5 ones, and TGA and XPM files of 1 or 4 bits a pixel come out broken. Those are
// given a copy at the nearest depth the writer stores: 24 bits for colour, 32 with alpha where the writer
// keeps alpha, 8-bit grey for 16-bit grey, an 8-bit palette for a smaller one. The image itself when the
// writer stores its depth; null when no copy can be made.
FiImage storableImage(const FreeImageApi& api, FIBITMAP* image, FREE_IMAGE_FORMAT format);
