#pragma once

#include "readermodule.h"

#include <QByteArray>

// An AVIF file of the picture through libheif's AV1 encoder, its alpha and its ICC profile (when
// profile is not empty) kept; quality from 1 to 100, or 0 for the encoder's default. Empty when the
// encoder fails.
QByteArray encodeAvif(const VantorixDecodedImage& picture, int quality, const QByteArray& profile);
