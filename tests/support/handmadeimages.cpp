/*
 * Builds image files byte by byte in memory, in layouts chosen by the caller: BMP with bit masks
 * or a four-colour palette, 16-bit and grey-with-alpha TGA, run-length SGI with 16-bit samples,
 * and 16-colour planar PCX. Pixel values come from the deterministic patternAt, or from pcxIndexAt
 * for indexed images, so a decoded file can be checked against the same functions. Multi-byte
 * fields are written little-endian with append, except in SGI, which uses appendBigEndian.
 */
#include "support/handmadeimages.h"

#include <QByteArrayList>
#include <QtEndian>

#include <bit>

namespace {

// Written into the header's compression field when the layout gives its own masks.
constexpr quint32 kBitFields = 3;
// The 16-bit default when no masks are given, also used for TGA pixels.
constexpr BmpMasks kPlain555{0x7C00, 0x03E0, 0x001F, 0};

struct Rgba {
    int r, g, b, a;
};

// Red ramps from 0 to 255 across the image and green from 0 to 255 down it. Alpha cycles through
// 0, 63, 127, 191 and 255. The max with 1 avoids dividing by zero for images one pixel wide or
// high.
Rgba patternAt(int x, int y, QSize size) {
    const int w = std::max(1, size.width() - 1);
    const int h = std::max(1, size.height() - 1);
    return {x * 255 / w, y * 255 / h, (x + y) * 37 % 256, (x + 2 * y) % 5 * 255 / 4};
}

// Scales a 0–255 value to the width of the mask, rounding, and shifts it into place. For mask
// 0x7C00 the width is 31, so 255 gives (7905+127)/255 = 31 and then 0x7C00, while 128 gives 16.
quint32 packed(int value, quint32 mask) {
    if (mask == 0)
        return 0;
    const quint32 top = mask >> std::countr_zero(mask);
    return ((quint32(value) * top + 127) / 255) << std::countr_zero(mask);
}

quint32 pixelWord(Rgba c, const BmpMasks& m) {
    return packed(c.r, m[0]) | packed(c.g, m[1]) | packed(c.b, m[2]) | packed(c.a, m[3]);
}

// Writes the low size bytes of value, least significant first.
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
    // All-zero masks mean the default layout: 5-5-5 for 16 bits, and 8 bits per channel otherwise.
    const BmpMasks masks = isPlain(layout.masks) && layout.bpp == 16 ? kPlain555
                           : isPlain(layout.masks)                   ? BmpMasks{0xFF0000, 0xFF00, 0xFF, 0}
                                                                     : layout.masks;
    QByteArray pixels;
    // Rows run bottom-up.
    for (int y = size.height() - 1; y >= 0; --y) {
        for (int x = 0; x < size.width(); ++x)
            append(pixels, pixelWord(patternAt(x, y, size), masks), pixelBytes);
        // Pads each row to a multiple of 4 bytes: 3 pixels at 24 bits are 9 bytes, which get 3
        // zero bytes.
        pixels.append((4 - size.width() * pixelBytes % 4) % 4, '\0');
    }
    // Based on the caller's masks, so the default layout never claims bit fields.
    const bool bitFields = !isPlain(layout.masks);
    QByteArray info;
    for (quint32 v : {quint32(layout.infoSize), quint32(size.width()), quint32(size.height())})
        append(info, v, 4);
    append(info, 1, 2);
    append(info, quint32(layout.bpp), 2);
    for (quint32 v : {bitFields ? kBitFields : 0u, quint32(pixels.size()), 2835u, 2835u, 0u, 0u})
        append(info, v, 4);
    if (bitFields) {
        // Three masks after a 40-byte header, and alpha as well for larger headers.
        for (int i = 0; i < (layout.infoSize > 40 ? 4 : 3); ++i)
            append(info, layout.masks[size_t(i)], 4);
    }
    // Pads to infoSize. When masks already take the header past infoSize, nothing is cut.
    info.append(std::max(qsizetype(0), layout.infoSize - info.size()), '\0');
    QByteArray file("BM");
    // The file size and the pixel offset both count the 14-byte file header.
    append(file, quint32(14 + info.size() + pixels.size()), 4);
    append(file, 0, 4);
    append(file, quint32(14 + info.size()), 4);
    return file + info + pixels;
}

QByteArray handmadeTga16(QSize size, int attributeBits, bool rle) {
    // The 12 zero bytes plus the width, height, depth and descriptor give an 18-byte header.
    QByteArray file(12, '\0');
    file[2] = char(rle ? 10 : 2);  // true colour, run-length encoded or not
    append(file, quint32(size.width()), 2);
    append(file, quint32(size.height()), 2);
    file.append(char(16));
    file.append(char(attributeBits));
    for (int y = size.height() - 1; y >= 0; --y) {
        for (int x = 0; x < size.width(); ++x) {
            // In run-length mode every row is two packets. The first is a one-pixel run (count
            // field 0) holding pixel 0, and the second is a raw packet of width−1 pixels (count
            // field width−2) holding the rest.
            if (rle && x < 2)
                file.append(char(x == 0 ? 0x80 : size.width() - 2));
            const Rgba c = patternAt(x, y, size);
            // The top bit is set only when attribute bits are declared and alpha is at least 128.
            append(file, pixelWord(c, kPlain555) | (attributeBits > 0 && c.a >= 128 ? 0x8000 : 0), 2);
        }
    }
    return file;
}

namespace {

void appendBigEndian(QByteArray& bytes, quint32 value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.append(char(value >> shift));
}

// Channel c (red, green, blue, alpha) at 16 bits, its low byte varying too.
// The colour index of a 16-colour picture: alike in the bytes of the first 16 pixels, so that they
// repeat, and changing from pixel to pixel after them.
int pcxIndexAt(int x, int y) {
    return ((x < 16 ? x / 8 : x) + y) % 16;
}

// Uses x at least 1, so pixels 0 and 1 share their high byte. The low byte differs from pixel to
// pixel, so a reader that keeps only 8 bits loses information.
quint32 sample16At(int x, int y, int c, QSize size) {
    const Rgba p = patternAt(std::max(x, 1), y, size);
    const int value[] = {p.r, p.g, p.b, p.a};
    return quint32(value[c]) << 8 | quint32(x * 37 + y) % 256;
}

}  // namespace

QByteArray handmadeGreyAlpha(QSize size) {
    QByteArray samples;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Pixels 0 and 1 are equal because x is clamped to 1. The run-length TGA and SGI
            // writers rely on this.
            const Rgba c = patternAt(std::max(x, 1), y, size);
            samples.append(char((c.r + c.b) / 2)).append(char(c.a));
        }
    }
    return samples;
}

QByteArray handmadeGreyAlphaTga(QSize size, bool rle, bool topDown) {
    const QByteArray samples = handmadeGreyAlpha(size);
    QByteArray file(12, '\0');
    file[2] = char(rle ? 11 : 3);
    append(file, quint32(size.width()), 2);
    append(file, quint32(size.height()), 2);
    file.append(char(16)).append(char(topDown ? 0x28 : 0x08));
    const qsizetype rowBytes = 2 * size.width();
    for (int i = 0; i < size.height(); ++i) {
        // Bottom-up files take the sample rows in reverse.
        const QByteArray row = samples.mid((topDown ? i : size.height() - 1 - i) * rowBytes, rowBytes);
        if (!rle) {
            file += row;
            continue;
        }
        // A two-pixel run (0x81) repeats the equal pixels 0 and 1, then a raw packet of width−2
        // pixels (count width−3) carries the rest, starting at byte 4.
        file.append(char(0x81)).append(row.left(2));
        file.append(char(size.width() - 3)).append(row.mid(4));
    }
    return file;
}

QByteArray handmadeSgi16Rle(QSize size) {
    const int channels = 4;
    QByteArray header;
    appendBigEndian(header, 474, 2);
    header.append(char(1)).append(char(2));
    for (int v : {3, size.width(), size.height(), channels})
        appendBigEndian(header, quint32(v), 2);
    appendBigEndian(header, 0, 4);
    appendBigEndian(header, 0xFFFF, 4);
    // The header is padded to 512 bytes, and the offset tables follow it.
    header.append(512 - header.size(), '\0');
    QByteArrayList rows;
    // One row per channel and line, channel by channel, each written bottom-up.
    for (int c = 0; c < channels; ++c) {
        for (int y = size.height() - 1; y >= 0; --y) {
            QByteArray row;
            // A repeat of 2 for the value shared by pixels 0 and 1, a literal run flagged by 0x80
            // holding width−2 samples, and a 0 ending the row.
            appendBigEndian(row, 2, 2);
            appendBigEndian(row, sample16At(1, y, c, size), 2);
            appendBigEndian(row, 0x80 | quint32(size.width() - 2), 2);
            for (int x = 2; x < size.width(); ++x)
                appendBigEndian(row, sample16At(x, y, c, size), 2);
            appendBigEndian(row, 0, 2);
            rows << row;
        }
    }
    QByteArray starts;
    QByteArray lengths;
    // The first row starts after the start table and the length table, 4 bytes each per row: with
    // 3 lines and 4 channels that is 512 + 96 = 608.
    quint32 at = quint32(header.size() + 8 * rows.size());
    for (const QByteArray& row : rows) {
        appendBigEndian(starts, at, 4);
        appendBigEndian(lengths, quint32(row.size()), 4);
        at += quint32(row.size());
    }
    return header + starts + lengths + rows.join();
}

QByteArray handmadePcx16(QSize size) {
    const int planes = 4;
    // Bytes per plane are rounded up to an even count: width 20 gives 35/16*2 = 4.
    const int bytesPerPlane = (size.width() + 15) / 16 * 2;
    QByteArray file(128, '\0');
    file[0] = 0x0A;
    file[1] = 5;
    file[2] = 1;
    file[3] = 1;
    // The 16-entry palette starts at byte 16, three bytes per entry.
    for (int i = 0; i < 16; ++i) {
        const Rgba c = patternAt(i, 15 - i, QSize(16, 16));
        file[16 + 3 * i] = char(c.r);
        file[17 + 3 * i] = char(c.g);
        file[18 + 3 * i] = char(c.b);
    }
    QByteArray fields;
    for (int v : {0, 0, size.width() - 1, size.height() - 1})
        append(fields, quint32(v), 2);
    // The window fields at byte 4: 0, 0, width−1, height−1.
    file.replace(4, fields.size(), fields);
    file[65] = char(planes);
    file[66] = char(bytesPerPlane);
    for (int y = 0; y < size.height(); ++y) {
        for (int p = 0; p < planes; ++p) {
            QByteArray plane(bytesPerPlane, '\0');
            for (int x = 0; x < size.width(); ++x)
                plane[x / 8] = char(plane[x / 8] | (pcxIndexAt(x, y) >> p & 1) << (7 - x % 8));
            for (qsizetype at = 0; at < plane.size();) {
                qsizetype run = 1;
                while (at + run < plane.size() && plane[at + run] == plane[at])
                    ++run;
                // Runs and any single byte whose top two bits are set get a count byte, so 0xC5
                // alone is written as 0xC1 0xC5 and is not read as a count.
                if (run > 1 || (quint8(plane[at]) & 0xC0) == 0xC0)
                    file.append(char(0xC0 | run));
                file.append(plane[at]);
                at += run;
            }
        }
    }
    return file;
}

QByteArray handmadeFourColourBmp(QSize size, int bpp) {
    // Rows are rounded up to whole 32-bit words: 5 pixels at 2 bits are 10 bits, which become 4
    // bytes.
    const int stride = (size.width() * bpp + 31) / 32 * 4;
    QByteArray pixels;
    for (int y = size.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < size.width(); ++x) {
            const int bit = x * bpp;
            // Packs indices 0–3 leftmost first: with 2 bits, pixel 0 lands at shift 6 and pixel 3
            // at shift 0.
            row[bit / 8] = char(row[bit / 8] | pcxIndexAt(x, y) % 4 << (8 - bpp - bit % 8));
        }
        pixels += row;
    }
    QByteArray info;
    for (quint32 v : {40u, quint32(size.width()), quint32(size.height())})
        append(info, v, 4);
    append(info, 1, 2);
    append(info, quint32(bpp), 2);
    for (quint32 v : {0u, quint32(pixels.size()), 2835u, 2835u, 4u, 0u})
        append(info, v, 4);
    // Four palette entries, matching the colour count of 4 in the header, each written as four
    // little-endian bytes.
    for (quint32 colour : {0x102030u, 0xF0A000u, 0x00C0F0u, 0xFFFFFFu})
        append(info, colour, 4);
    QByteArray file("BM");
    append(file, quint32(14 + info.size() + pixels.size()), 4);
    append(file, 0, 4);
    append(file, quint32(14 + info.size()), 4);
    return file + info + pixels;
}
