#pragma once

#include <QByteArray>
#include <QImage>

// Plain (ASCII) PBM bitmaps: after the header every "1" is a black pixel and every "0" a white one,
// with or without white space between them.

// True when the file's first bytes announce a plain bitmap.
bool isPlainPbm(const QByteArray& head);

// The bitmap of the whole file; pixels the file lacks are blank. Null when the header is no plain
// bitmap's.
QImage decodePlainPbm(const QByteArray& file);
