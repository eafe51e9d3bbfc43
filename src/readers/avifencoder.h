#pragma once

#include "readermodule.h"

#include <QByteArray>

// What the file stores beside the pixels; each part is left out when it is empty.
struct AvifMetadata {
    QByteArray profile;  // ICC colour profile
    QByteArray exif;     // the TIFF structure of an EXIF block
    QByteArray xmp;      // XMP packet
};

// An AVIF file of the picture through libheif's AV1 encoder, its alpha and metadata kept; quality from
// 1 to 100, 0 for the encoder's default, or VANTORIX_AVIF_LOSSLESS. Empty when the encoder fails.
QByteArray encodeAvif(const VantorixDecodedImage& picture, int quality, const AvifMetadata& metadata);
