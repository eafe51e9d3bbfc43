#pragma once

#include <QByteArray>
#include <QImage>

// PCX pictures of one bit a pixel in two to four planes (up to 16 colours): the planes of a row
// follow one another, each pixel's colour index has one bit in each, and the colours are the header's.

// True when a PCX header (the file's first 128 bytes) announces such a picture.
bool isPcxOfBitPlanes(const QByteArray& head);

// The picture of the whole file; rows the file lacks are blank. Null when the header is no such
// picture's.
QImage decodePcxOfBitPlanes(const QByteArray& file);
