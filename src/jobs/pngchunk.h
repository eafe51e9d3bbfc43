#pragma once

#include <QByteArray>

// A PNG chunk: the length of data, the four-letter type, data and the CRC of type and data.
QByteArray pngChunk(const char* type, const QByteArray& data);

// The PNG file with chunk inserted right before its first image data chunk; the file itself when it
// has none.
QByteArray withChunkBeforeImageData(const QByteArray& png, const QByteArray& chunk);
