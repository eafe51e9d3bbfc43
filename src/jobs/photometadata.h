#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>

// What a converted picture keeps of what its file recorded about the photo: the camera, the date,
// the place (EXIF with its GPS directory, XMP, IPTC). The colour profile is not part of it.

// Records the image as upright (orientation 1) in its EXIF: in the tag and in the raw block that the
// JPEG and WebP writers store as it was read, everything else kept. A raw block whose orientation
// cannot be set in place is removed, so that no writer stores the old orientation with turned pixels.
void recordUpright(const FreeImageApi& api, FIBITMAP* image);

// Removes the image's EXIF (GPS and maker notes with it), XMP and IPTC; the colour profile stays.
void removePhotoMetadata(const FreeImageApi& api, FIBITMAP* image);

// The image's raw EXIF block as its TIFF structure (without the "Exif\0\0" a JPEG puts before it);
// empty when it has none.
QByteArray exifOf(const FreeImageApi& api, FIBITMAP* image);
// The image's XMP packet; empty when it has none.
QByteArray xmpOf(const FreeImageApi& api, FIBITMAP* image);

// The image encoded in format by the library's writer, with the image's EXIF added where the writer
// leaves it out: PNG (an eXIf chunk) and TIFF (tiffexif.h); in WebP stored as the container wants it
// (webpexif.h). The other formats as they were encoded.
QByteArray withStoredExif(const FreeImageApi& api, FIBITMAP* image, FREE_IMAGE_FORMAT format,
                          const QByteArray& encoded);
