#pragma once

#include <QByteArray>
#include <QImage>

// SGI (Iris) images of 8 or 16 bits a sample, verbatim or run-length encoded: grey, grey and alpha,
// colour, or colour and alpha. 16-bit samples come out rounded to 8 bits.

// True when the file's first bytes (12 at least) announce such an image.
bool isSgiImage(const QByteArray& head);

// The picture of the whole file; samples the file lacks are blank. Null when the header is no such
// image's.
QImage decodeSgi(const QByteArray& file);
