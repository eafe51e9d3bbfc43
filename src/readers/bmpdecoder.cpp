/*
 * Decodes two BMP variants straight from the file's bytes: 2-bit palette pictures and 16-bit
 * bit-field pictures. Each decoder first rechecks its header test and reads fields at fixed
 * offsets of the BITMAPINFOHEADER layout through the bounds-checked readers. It then fills a blank
 * canvas row by row and stops at the first row that starts past the file's end, so missing rows
 * stay zero. Rows are stored bottom-up unless the height is negative.
 */
#include "bmpdecoder.h"

#include "bitfieldchannel.h"
#include "filebytes.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr int kColours = 4;

qint32 signed32At(const QByteArray& file, qint64 offset) {
    return qint32(littleEndian32At(file, offset));
}

// The file's height and whether it stores the top row first (a negative height).
int heightOf(const QByteArray& file, bool* topFirst) {
    const qint32 stored = signed32At(file, 22);
    *topFirst = stored < 0;
    // INT32_MIN has no positive counterpart, so it reads as 0, which blankCanvas rejects.
    return stored == INT32_MIN ? 0 : std::abs(stored);
}

}  // namespace

bool isTwoBitBmp(const QByteArray& head) {
    // Offset 14 holds the info header's size, 28 the bits per pixel and 30 the compression, where
    // 0 means none.
    return head.startsWith("BM") && signed32At(head, kFileHeaderSize) >= 40 &&
           littleEndian16At(head, 28) == 2 && signed32At(head, 30) == 0;
}

QImage decodeTwoBitBmp(const QByteArray& file) {
    if (!isTwoBitBmp(file))
        return {};
    const qint32 width = signed32At(file, 18);
    const qint32 storedHeight = signed32At(file, 22);
    // A negative height stores the top row first.
    const int height = storedHeight == INT32_MIN ? 0 : std::abs(storedHeight);
    QImage image = blankCanvas(width, height, false);
    if (image.isNull())
        return {};
    const qint64 paletteAt = kFileHeaderSize + signed32At(file, kFileHeaderSize);
    const qint32 used = signed32At(file, 46);
    // A used count of 0, or of 4 or more, means the full palette of four; unread entries stay 0.
    const int colours = used > 0 && used < kColours ? used : kColours;
    QRgb palette[kColours] = {};
    for (int i = 0; i < colours; ++i) {
        const qint64 at = paletteAt + 4 * i;
        // Palette entries are four bytes: blue, green, red and an unused one.
        palette[i] = qRgb(byteAt(file, at + 2), byteAt(file, at + 1), byteAt(file, at));
    }
    const qint64 pixelsAt = littleEndian32At(file, 10);
    // Rows are padded to whole 4-byte words: a width of 5 needs 10 bits and takes 4 bytes, a width
    // of 17 needs 34 bits and takes 8.
    const qint64 stride = (qint64(width) * 2 + 31) / 32 * 4;
    for (int row = 0; row < height && pixelsAt + row * stride < file.size(); ++row) {
        const qint64 start = pixelsAt + row * stride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(storedHeight < 0 ? row : height - 1 - row));
        // Four pixels fit in a byte, with the leftmost in the top bits; for example x = 5 lies in
        // byte 1 at shift 4.
        for (int x = 0; x < width; ++x)
            line[x] = palette[byteAt(file, start + x / 4) >> (6 - 2 * (x % 4)) & 3];
    }
    return image;
}

bool isBitFieldBmp16(const QByteArray& head) {
    const qint32 compression = signed32At(head, 30);
    return head.startsWith("BM") && signed32At(head, kFileHeaderSize) >= 40 &&
           littleEndian16At(head, 28) == 16 && (compression == 3 || compression == 6);
}

QImage decodeBitFieldBmp16(const QByteArray& file) {
    if (!isBitFieldBmp16(file))
        return {};
    // The masks follow the 40-byte header or are part of a longer one: at the same place either way.
    const quint32 red = littleEndian32At(file, 54);
    const quint32 green = littleEndian32At(file, 58);
    const quint32 blue = littleEndian32At(file, 62);
    // Compression 6 always carries an alpha mask. With compression 3, only a header of 56 bytes or
    // more reaches the mask at offset 66.
    const bool hasAlpha = signed32At(file, 30) == 6 || signed32At(file, kFileHeaderSize) >= 56;
    const quint32 alpha = hasAlpha ? littleEndian32At(file, 66) : 0;
    const qint32 width = signed32At(file, 18);
    bool topFirst = false;
    const int height = heightOf(file, &topFirst);
    // A zero alpha mask gives an RGB32 canvas, and every pixel is written opaque.
    QImage image = blankCanvas(width, height, alpha != 0);
    if (image.isNull())
        return {};
    const qint64 pixelsAt = littleEndian32At(file, 10);
    const qint64 stride = (qint64(width) * 16 + 31) / 32 * 4;
    for (int row = 0; row < height && pixelsAt + row * stride < file.size(); ++row) {
        const qint64 start = pixelsAt + row * stride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(topFirst ? row : height - 1 - row));
        for (int x = 0; x < width; ++x) {
            const quint32 pixel = littleEndian16At(file, start + 2 * x);
            line[x] = qRgba(bitFieldChannel(pixel, red), bitFieldChannel(pixel, green), bitFieldChannel(pixel, blue),
                            alpha ? bitFieldChannel(pixel, alpha) : 255);
        }
    }
    return image;
}
