#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>

// Page index of the TIFF at path, as the library or the second reader gave it, brought to what the
// file means; null when the page is right as it is. Colour premultiplied by its alpha (associated
// alpha) is divided back, and four inks the library handed over as red, green, blue and alpha (as it
// does for tiled CMYK pages) are turned into colour.
FiBitmap mendedTiffPage(const FreeImageApi& api, FIBITMAP* page, const QByteArray& path, int index);
