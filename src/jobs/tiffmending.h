#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>

// Page index of the TIFF at path, as the library or the second reader gave it, brought to what the
// file means; null when the page is right as it is. Colour premultiplied by its alpha (associated
// alpha) is divided back, and four inks the library handed over as red, green, blue and alpha (as it
// does for tiled CMYK pages) are turned into colour.
FiBitmap mendedTiffPage(const FreeImageApi& api, FIBITMAP* page, const QByteArray& path, int index);

// The library's copy of a page's embedded colour profile is not always the file's: it can be copied
// from memory the codec has already given back, and a writer that checks profiles then refuses the
// picture, or one that does not stores a wrong profile. So an image that carries a profile gets the
// one page index of the file holds (none when the page holds none).
void restoreTiffProfile(const FreeImageApi& api, FIBITMAP* image, const QByteArray& path, int index);

// The library marks palette and grey pages of some TIFFs as transparent, with a first table entry it
// never set (so the written picture changes from run to run). A page of at most 8 bits carries alpha
// only as an extra sample, so without one the page index of path is made opaque.
void dropUnstoredTransparency(const FreeImageApi& api, FIBITMAP* image, const QByteArray& path, int index);
