#pragma once

#include <QByteArray>
#include <QSize>

#include <array>

// Image files written byte by byte, for header variants no library writes on request. Every picture is
// the same colourful pattern with an alpha in five steps from transparent to opaque, no two rows alike.

// Channel masks of a bit-field BMP: red, green, blue, alpha (0 for none).
using BmpMasks = std::array<quint32, 4>;

struct BmpLayout {
    int bpp;            // 16 or 32
    BmpMasks masks;     // where the channels lie; all 0 for the plain (BI_RGB) layout: 5-5-5 or B, G, R, 0
    int infoSize = 40;  // 40, or 108 for the version 4 header that carries the alpha mask
};

QByteArray handmadeBmp(QSize size, const BmpLayout& layout);
// A 16-bit (5-5-5) Targa file, bottom row first, whose descriptor counts attributeBits; with any, the
// top bit of each pixel holds alpha (set from half opacity). rle starts each row with a one-pixel repeat
// packet and gives the rest as one raw packet.
QByteArray handmadeTga16(QSize size, int attributeBits, bool rle = false);
