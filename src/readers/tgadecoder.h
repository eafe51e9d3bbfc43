#pragma once

#include <QByteArray>
#include <QImage>

// Grey and alpha Targa pictures: 16 bits a pixel, the grey byte then the alpha byte, uncompressed or
// run-length encoded, stored in any of the format's row and column orders.

// True when a Targa header (the file's first 18 bytes at least) announces such a picture.
bool isGreyAlphaTga(const QByteArray& head);

// The picture of the whole file; pixels the file lacks are blank. Null when the header is no such
// picture's.
QImage decodeGreyAlphaTga(const QByteArray& file);
