/*
 * Restores the alpha bit that the library drops from 16-bit Targa pictures by reading the raw file
 * again. The header fields are checked against the loaded image, pixelsAt skips to the pixel data,
 * and alphaBits collects the top bit of each pixel in file order, decoding run-length packets.
 * withTgaAlphaBit writes those bits into a 32-bit copy, placing each one by the origin bits of the
 * descriptor.
 */
#include "jobs/tgaalpha.h"

#include <QtEndian>

#include <vector>

namespace {

constexpr int kHeaderSize = int(kTgaHeaderSize);
constexpr int kTrueColour = 2;
constexpr int kTrueColourRle = 10;
constexpr quint16 kAlphaBit = 0x8000;
constexpr int kTopFirst = 0x20;
constexpr int kRightFirst = 0x10;

int byteAt(const QByteArray& file, int offset) {
    return quint8(file[offset]);
}

int wordAt(const QByteArray& file, int offset) {
    return qFromLittleEndian<quint16>(file.constData() + offset);
}

// Where the pixels start: after the header, the image id and the colour map.
qsizetype pixelsAt(const QByteArray& file) {
    // A colour map, when byte 1 says there is one, takes entries (bytes 5-6) times entry bits
    // (byte 7) rounded up to bytes: 256 entries of 24 bits take 768 bytes; byte 0 is the image
    // id's length.
    const int mapBytes = byteAt(file, 1) == 1 ? wordAt(file, 5) * ((byteAt(file, 7) + 7) / 8) : 0;
    return kHeaderSize + byteAt(file, 0) + mapBytes;
}

// The alpha bit of each pixel in file order; fewer than count when the file is cut short.
std::vector<bool> alphaBits(const QByteArray& file, qsizetype at, size_t count, bool rle) {
    std::vector<bool> bits;
    bits.reserve(count);
    const auto pixel = [&](qsizetype offset) { return (wordAt(file, int(offset)) & kAlphaBit) != 0; };
    // Each read needs two bytes left, so a short file ends the loop with fewer bits than count.
    while (bits.size() < count && at + 2 <= file.size()) {
        if (!rle) {
            bits.push_back(pixel(at));
            at += 2;
            continue;
        }
        const int packet = byteAt(file, int(at++));
        const size_t run = size_t(packet & 0x7F) + 1;
        // For a repeated packet one stored pixel stands for the whole run: packet 0x83 gives 4
        // bits from one 2-byte pixel, and at moves on only after the last of them.
        const bool repeated = packet & 0x80;
        for (size_t i = 0; i < run && bits.size() < count && at + 2 <= file.size(); ++i) {
            bits.push_back(pixel(at));
            if (!repeated || i + 1 == run)
                at += 2;
        }
    }
    return bits;
}

}  // namespace

FiBitmap withTgaAlphaBit(const FreeImageApi& api, FiBitmap image, const QByteArray& file) {
    // Only 16-bit images qualify, and the file must hold at least the full header.
    if (!image || api.GetBPP(image.get()) != 16 || file.size() < kHeaderSize)
        return image;
    const int type = byteAt(file, 2);
    const int descriptor = byteAt(file, 17);
    const unsigned width = api.GetWidth(image.get());
    const unsigned height = api.GetHeight(image.get());
    // Uncompressed or run-length true colour at 16 bits, with attribute bits counted in the
    // descriptor's low nibble and the same size as the loaded image; any other file is left alone.
    if ((type != kTrueColour && type != kTrueColourRle) || byteAt(file, 16) != 16 ||
        (descriptor & 0x0F) == 0 || unsigned(wordAt(file, 12)) != width ||
        unsigned(wordAt(file, 14)) != height)
        return image;
    const std::vector<bool> bits =
        alphaBits(file, pixelsAt(file), size_t(width) * height, type == kTrueColourRle);
    FiBitmap rgba(api.ConvertTo32Bits(image.get()), FiUnload{&api});
    // A file cut short keeps the image as the library loaded it.
    if (!rgba || bits.size() != size_t(width) * height)
        return image;
    for (size_t i = 0; i < bits.size(); ++i) {
        const unsigned row = unsigned(i / width);
        const unsigned column = unsigned(i % width);
        const unsigned y = descriptor & kTopFirst ? height - 1 - row : row;
        const unsigned x = descriptor & kRightFirst ? width - 1 - column : column;
        api.GetScanLine(rgba.get(), int(y))[4 * x + FI_RGBA_ALPHA] = bits[i] ? 255 : 0;
    }
    return rgba;
}

bool tgaStoredBottomUp(const QByteArray& file) {
    // A descriptor with the top-first bit clear stores the bottom row first.
    return file.size() >= kHeaderSize && (byteAt(file, 17) & kTopFirst) == 0;
}
