#pragma once

#include <QByteArray>

// The WebP file with its EXIF chunk holding the TIFF structure alone, header first, as the container
// wants it: the library's writer stores the raw block the way a JPEG carries it, behind "Exif\0\0".
// The file itself when its chunk already starts with the TIFF header, or it has none.
QByteArray webpWithTiffExif(const QByteArray& webp);
// The file for the library's reader, which takes an EXIF chunk only behind "Exif\0\0": the chunk
// given that prefix where it starts with the TIFF header. Empty when the file needs no change.
QByteArray webpWithPrefixedExif(const QByteArray& webp);
