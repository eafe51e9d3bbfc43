#pragma once

#include <QByteArray>

constexpr qint64 kPcxHeaderSize = 128;

// Whether a PCX header (the file's first 128 bytes) announces a picture of one bit a pixel in two to
// four planes (up to 16 colours). The library reads such files without complaint but gives wrong
// colours at the end of rows whose last byte is partly used, and whole wrong rows when they are not
// run-length encoded; the second reader reads them right.
bool pcxHasBitPlanes(const QByteArray& head);
