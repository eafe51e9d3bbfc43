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

// Grey and alpha samples of the pattern, two bytes a pixel, top row first; the first two pixels of a
// row are alike.
QByteArray handmadeGreyAlpha(QSize size);
// Those samples as a Targa file (grey then alpha in 16 bits a pixel), top or bottom row first. rle
// gives each row as a repeat packet of its first two pixels and a raw packet of the rest (width from
// 3 to 130).
QByteArray handmadeGreyAlphaTga(QSize size, bool rle, bool topDown);
// An SGI image of colour and alpha at 16 bits a sample, each row of each channel run-length encoded
// as a repeat of its first two samples and the rest as they are (width from 3 to 129).
QByteArray handmadeSgi16Rle(QSize size);
// A 16-colour PCX file, one bit a pixel in four planes, run-length encoded (width up to 500).
QByteArray handmadePcx16(QSize size);
// A bottom-up BMP of four colours at bpp (2 or 8) bits a pixel, each pixel's index from the pattern.
QByteArray handmadeFourColourBmp(QSize size, int bpp);
