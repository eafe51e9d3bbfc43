#pragma once

#include <QByteArray>
#include <QImage>

// HEIF containers (HEIC's HEVC and AVIF's AV1 pictures) through libheif.

// True when the first bytes of a file announce a HEIF container libheif can read.
bool isHeifFile(const QByteArray& head);

// The primary picture, its rotations and mirrorings applied; null when it cannot be decoded. profile
// gets its colour profile (heifprofile.h).
QImage decodeHeif(const QByteArray& path, QByteArray* profile);
