#include "support/handmadeimages.h"

#include <QtEndian>

#include <bit>

namespace {

constexpr quint32 kBitFields = 3;
constexpr BmpMasks kPlain555{0x7C00, 0x03E0, 0x001F, 0};

struct Rgba {
    int r, g, b, a;
};

Rgba patternAt(int x, int y, QSize size) {
    const int w = std::max(1, size.width() - 1);
    const int h = std::max(1, size.height() - 1);
    return {x * 255 / w, y * 255 / h, (x + y) * 37 % 256, (x + 2 * y) % 5 * 255 / 4};
}

quint32 packed(int value, quint32 mask) {
    if (mask == 0)
        return 0;
    const quint32 top = mask >> std::countr_zero(mask);
    return ((quint32(value) * top + 127) / 255) << std::countr_zero(mask);
}

quint32 pixelWord(Rgba c, const BmpMasks& m) {
    return packed(c.r, m[0]) | packed(c.g, m[1]) | packed(c.b, m[2]) | packed(c.a, m[3]);
}

void append(QByteArray& bytes, quint32 value, int size) {
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, size);
}

bool isPlain(const BmpMasks& masks) {
    return masks == BmpMasks{};
}

}  // namespace

QByteArray handmadeBmp(QSize size, const BmpLayout& layout) {
    const int pixelBytes = layout.bpp / 8;
    const BmpMasks masks = isPlain(layout.masks) && layout.bpp == 16 ? kPlain555
                           : isPlain(layout.masks)                   ? BmpMasks{0xFF0000, 0xFF00, 0xFF, 0}
                                                                     : layout.masks;
    QByteArray pixels;
    for (int y = size.height() - 1; y >= 0; --y) {
        for (int x = 0; x < size.width(); ++x)
            append(pixels, pixelWord(patternAt(x, y, size), masks), pixelBytes);
        pixels.append((4 - size.width() * pixelBytes % 4) % 4, '\0');
    }
    const bool bitFields = !isPlain(layout.masks);
    QByteArray info;
    for (quint32 v : {quint32(layout.infoSize), quint32(size.width()), quint32(size.height())})
        append(info, v, 4);
    append(info, 1, 2);
    append(info, quint32(layout.bpp), 2);
    for (quint32 v : {bitFields ? kBitFields : 0u, quint32(pixels.size()), 2835u, 2835u, 0u, 0u})
        append(info, v, 4);
    if (bitFields) {
        for (int i = 0; i < (layout.infoSize > 40 ? 4 : 3); ++i)
            append(info, layout.masks[size_t(i)], 4);
    }
    info.append(std::max(qsizetype(0), layout.infoSize - info.size()), '\0');
    QByteArray file("BM");
    append(file, quint32(14 + info.size() + pixels.size()), 4);
    append(file, 0, 4);
    append(file, quint32(14 + info.size()), 4);
    return file + info + pixels;
}

QByteArray handmadeTga16(QSize size, int attributeBits, bool rle) {
    QByteArray file(12, '\0');
    file[2] = char(rle ? 10 : 2);  // true colour, run-length encoded or not
    append(file, quint32(size.width()), 2);
    append(file, quint32(size.height()), 2);
    file.append(char(16));
    file.append(char(attributeBits));
    for (int y = size.height() - 1; y >= 0; --y) {
        for (int x = 0; x < size.width(); ++x) {
            if (rle && x < 2)
                file.append(char(x == 0 ? 0x80 : size.width() - 2));
            const Rgba c = patternAt(x, y, size);
            append(file, pixelWord(c, kPlain555) | (attributeBits > 0 && c.a >= 128 ? 0x8000 : 0), 2);
        }
    }
    return file;
}
