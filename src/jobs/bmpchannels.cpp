#include "jobs/bmpchannels.h"

#include <QtEndian>

#include <array>
#include <bit>

namespace {

constexpr int kInfoSizeAt = 14;
constexpr int kBitCountAt = 28;
constexpr int kCompressionAt = 30;
constexpr int kMasksAt = 54;
constexpr int kAlphaMaskAt = 66;
constexpr quint32 kAlphaMaskInfoSize = 56;
constexpr quint32 kBitFields = 3;
constexpr quint32 kAlphaBitFields = 6;

quint32 wordAt(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// One channel of a stored pixel, widened or narrowed to 8 bits.
BYTE channel(quint32 pixel, quint32 mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const quint32 top = mask >> shift;
    const quint32 value = (pixel & mask) >> shift;
    const int bits = std::bit_width(top);
    return BYTE(bits >= 8 ? value >> (bits - 8) : (value * 255 + top / 2) / top);
}

// Red, green, blue and alpha masks; alpha 0 when the file has none.
std::array<quint32, 4> masksOf(const QByteArray& header) {
    const quint32 compression = wordAt(header, kCompressionAt);
    if (compression != kBitFields && compression != kAlphaBitFields)
        return {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    const bool alpha = compression == kAlphaBitFields || wordAt(header, kInfoSizeAt) >= kAlphaMaskInfoSize;
    return {wordAt(header, kMasksAt), wordAt(header, kMasksAt + 4), wordAt(header, kMasksAt + 8),
            alpha ? wordAt(header, kAlphaMaskAt) : 0};
}

}  // namespace

void applyBmpChannelMasks(const FreeImageApi& api, FIBITMAP* image, const QByteArray& header) {
    if (api.GetImageType(image) != FIT_BITMAP || api.GetBPP(image) != 32 ||
        header.size() < kBmpMaskHeaderSize || !header.startsWith("BM"))
        return;
    const std::array<quint32, 4> masks = masksOf(header);
    const unsigned width = api.GetWidth(image);
    const unsigned height = api.GetHeight(image);
    for (unsigned y = 0; y < height; ++y) {
        BYTE* px = api.GetScanLine(image, int(y));
        for (unsigned x = 0; x < width; ++x, px += 4) {
            const quint32 stored = qFromLittleEndian<quint32>(px);
            px[FI_RGBA_RED] = channel(stored, masks[0]);
            px[FI_RGBA_GREEN] = channel(stored, masks[1]);
            px[FI_RGBA_BLUE] = channel(stored, masks[2]);
            px[FI_RGBA_ALPHA] = masks[3] ? channel(stored, masks[3]) : 255;
        }
    }
}

bool hasForeign16BitMasks(const QByteArray& header) {
    if (header.size() < kBmpMaskHeaderSize || !header.startsWith("BM") ||
        qFromLittleEndian<quint16>(header.constData() + kBitCountAt) != 16)
        return false;
    const std::array<quint32, 4> masks = masksOf(header);
    const std::array<quint32, 3> colours{masks[0], masks[1], masks[2]};
    const bool known = colours == std::array<quint32, 3>{0xF800, 0x07E0, 0x001F} ||
                       colours == std::array<quint32, 3>{0x7C00, 0x03E0, 0x001F};
    return wordAt(header, kCompressionAt) == kBitFields && !known;
}
