/*
 * Reads a BMP file's colour masks from its header bytes and uses them in two ways:
 * applyBmpChannelMasks rewrites a loaded 32-bit image in place so each channel comes from where
 * the masks place it, and hasForeign16BitMasks tells whether a 16-bit bit-field file uses masks
 * other than 5-6-5 or 5-5-5. Both call masksOf, which falls back to plain 8-8-8 masks with no
 * alpha for files that are not bit-field compressed.
 */
#include "jobs/bmpchannels.h"

#include "readers/bitfieldchannel.h"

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

// Red, green, blue and alpha masks; alpha 0 when the file has none.
std::array<quint32, 4> masksOf(const QByteArray& header) {
    const quint32 compression = wordAt(header, kCompressionAt);
    // Files that are not bit-field compressed get the fixed 8-8-8 layout and a zero alpha mask, so
    // applyBmpChannelMasks makes them opaque.
    if (compression != kBitFields && compression != kAlphaBitFields)
        return {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    // An alpha mask is read either for alpha bit-field compression or when the info header is at
    // least 56 bytes long, large enough to hold the alpha mask field.
    const bool alpha = compression == kAlphaBitFields || wordAt(header, kInfoSizeAt) >= kAlphaMaskInfoSize;
    return {wordAt(header, kMasksAt), wordAt(header, kMasksAt + 4), wordAt(header, kMasksAt + 8),
            alpha ? wordAt(header, kAlphaMaskAt) : 0};
}

}  // namespace

void applyBmpChannelMasks(const FreeImageApi& api, FIBITMAP* image, const QByteArray& header) {
    // The size check keeps every wordAt read inside header: the furthest read is the alpha mask at
    // 66, which ends at byte 70, kBmpMaskHeaderSize.
    if (api.GetImageType(image) != FIT_BITMAP || api.GetBPP(image) != 32 ||
        header.size() < kBmpMaskHeaderSize || !header.startsWith("BM"))
        return;
    const std::array<quint32, 4> masks = masksOf(header);
    const unsigned width = api.GetWidth(image);
    const unsigned height = api.GetHeight(image);
    for (unsigned y = 0; y < height; ++y) {
        BYTE* px = api.GetScanLine(image, int(y));
        for (unsigned x = 0; x < width; ++x, px += 4) {
            // The whole pixel is read as one word before any byte is overwritten, so the channel
            // writes below cannot change what later channels are taken from.
            const quint32 stored = qFromLittleEndian<quint32>(px);
            px[FI_RGBA_RED] = BYTE(bitFieldChannel(stored, masks[0]));
            px[FI_RGBA_GREEN] = BYTE(bitFieldChannel(stored, masks[1]));
            px[FI_RGBA_BLUE] = BYTE(bitFieldChannel(stored, masks[2]));
            px[FI_RGBA_ALPHA] = masks[3] ? BYTE(bitFieldChannel(stored, masks[3])) : 255;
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
    // Only plain bit-field compression counts, so a 16-bit file with alpha bit-fields gives false
    // even when its masks are unusual.
    return wordAt(header, kCompressionAt) == kBitFields && !known;
}
