#pragma once

#include <QByteArray>
#include <QImage>

// Uncompressed BMPs of two bits a pixel (a palette of four colours), which the format allows and few
// readers take.

// True when the file's first bytes (34 at least) announce such a bitmap.
bool isTwoBitBmp(const QByteArray& head);

// The picture of the whole file; rows the file lacks are blank. Null when the header is no such
// bitmap's.
QImage decodeTwoBitBmp(const QByteArray& file);

// Uncompressed 16-bit BMPs whose colour masks (and alpha mask) the header gives, under any header;
// each channel widened to the full range, so that the top value of a 5-bit channel is 255.
bool isBitFieldBmp16(const QByteArray& head);
// The picture of the whole file; rows the file lacks are blank. Null when the header is no such
// bitmap's.
QImage decodeBitFieldBmp16(const QByteArray& file);
