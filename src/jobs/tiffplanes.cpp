/*
 * Builds a bitmap for a tiled TIFF page whose samples lie in separate planes, straight from the
 * codec. planarLayoutOf reads the page's tags and admits only the layouts the rest can place, and
 * allocateFor makes a bitmap whose depth and channel count match them. planarTiledPage then reads
 * every tile of one sample plane after another into a single reused buffer, and placeTile writes
 * each tile's samples into one channel of the interleaved bitmap. Rows are turned over on the way,
 * since the bitmap keeps its bottom row first.
 */
#include "jobs/tiffplanes.h"

#include "jobs/tiffcodecpage.h"

#include <optional>
#include <vector>

namespace {

enum Tag : uint32_t {
    Width = 256,
    Height = 257,
    BitsPerSample = 258,
    Photometric = 262,
    SamplesPerPixel = 277,
    PlanarConfig = 284,
    TileWidth = 322,
    TileLength = 323,
    SampleFormat = 339,
};
constexpr uint16_t kRgb = 2;
constexpr uint16_t kSeparatePlanes = 2;
constexpr uint16_t kUnsigned = 1;
// These bounds keep the sizes derived below in range: one plane of one tile may decode to at most
// 64 MiB, and each side must stay below 2^30 before it is cast to int.
constexpr size_t kLargestTile = size_t(64) << 20;
constexpr uint32_t kLargestSide = 1U << 30;

struct PlanarLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t tileWidth = 0;
    uint32_t tileHeight = 0;
    uint16_t bits = 0;
    uint16_t samples = 0;

    // This is 1 for 8-bit and 2 for 16-bit samples, the only depths planarLayoutOf lets through.
    size_t sampleBytes() const { return bits / 8U; }
    // The size of one plane of one tile, e.g. 256 × 256 at 16 bits is 131072 bytes; the tile
    // buffer holds this much for every tile, edge tiles included.
    size_t tileBytes() const { return size_t(tileWidth) * tileHeight * sampleBytes(); }
};

std::optional<PlanarLayout> planarLayoutOf(const FreeImageApi::TiffCodec& codec, void* tiff) {
    PlanarLayout layout;
    uint16_t photometric = 0;
    uint16_t planar = 0;
    // It starts at unsigned because the result of reading it is ignored: a page without the tag
    // counts as unsigned, whereas any other tag missing below rejects the page.
    uint16_t sampleFormat = kUnsigned;
    codec.GetField(tiff, SampleFormat, &sampleFormat);
    if (!codec.IsTiled(tiff) || !codec.GetField(tiff, Width, &layout.width) ||
        !codec.GetField(tiff, Height, &layout.height) ||
        !codec.GetField(tiff, TileWidth, &layout.tileWidth) ||
        !codec.GetField(tiff, TileLength, &layout.tileHeight) ||
        !codec.GetField(tiff, BitsPerSample, &layout.bits) ||
        !codec.GetField(tiff, SamplesPerPixel, &layout.samples) ||
        !codec.GetField(tiff, Photometric, &photometric) || !codec.GetField(tiff, PlanarConfig, &planar))
        return std::nullopt;
    // Zero tile sides are refused because planarTiledPage's loops would then step by zero forever;
    // tileBytes is evaluated only after both tile sides are known to be non-zero.
    const bool readable = planar == kSeparatePlanes && photometric == kRgb && sampleFormat == kUnsigned &&
                          (layout.bits == 8 || layout.bits == 16) &&
                          (layout.samples == 3 || layout.samples == 4) && layout.width > 0 &&
                          layout.height > 0 && layout.width < kLargestSide && layout.height < kLargestSide &&
                          layout.tileWidth > 0 && layout.tileHeight > 0 && layout.tileBytes() <= kLargestTile;
    return readable ? std::optional(layout) : std::nullopt;
}

FiBitmap allocateFor(const FreeImageApi& api, const PlanarLayout& layout) {
    // Four 16-bit samples give 64 bits a pixel (RGBA16), and three 8-bit samples give 24.
    const int bpp = layout.bits * layout.samples;
    const bool alpha = layout.samples == 4;
    FIBITMAP* bitmap = layout.bits == 16
                           ? api.AllocateT(alpha ? FIT_RGBA16 : FIT_RGB16, int(layout.width),
                                           int(layout.height), bpp, 0, 0, 0)
                           : api.Allocate(int(layout.width), int(layout.height), bpp, FI_RGBA_RED_MASK,
                                          FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    return FiBitmap(bitmap, FiUnload{&api});
}

// Sample s of every pixel the tile at (left, top) covers, from its decoded samples; a tile the codec
// cannot decode leaves zeros.
template <typename Sample>
void placeTile(const FreeImageApi& api, FIBITMAP* bitmap, const PlanarLayout& layout, uint32_t left,
               uint32_t top, int channel, const std::vector<uint8_t>& tile) {
    const auto* samples = reinterpret_cast<const Sample*>(tile.data());
    // Edge tiles reach past the image, so both loops stop at its height and width; with height 300
    // and tiles 256 high, the second tile row fills rows 256 to 299 only.
    for (uint32_t y = top; y < std::min(top + layout.tileHeight, layout.height); ++y) {
        // Tile row y goes to scan line height - 1 - y, so the file's top row lands in the bitmap's
        // last scan line.
        auto* line = reinterpret_cast<Sample*>(api.GetScanLine(bitmap, int(layout.height - 1 - y)));
        // Rows in the tile buffer are always tileWidth samples apart, even where fewer of them are
        // copied.
        const Sample* from = samples + size_t(y - top) * layout.tileWidth;
        // Pixels are interleaved: sample channel of pixel x sits at x * samples + channel.
        for (uint32_t x = left; x < std::min(left + layout.tileWidth, layout.width); ++x)
            line[size_t(x) * layout.samples + size_t(channel)] = from[x - left];
    }
}

}  // namespace

FiBitmap planarTiledPage(const FreeImageApi& api, const QByteArray& path, int index) {
    const FreeImageApi::TiffCodec& codec = api.tiff;
    const TiffCodecPage tiff = openTiffCodecPage(codec, path, index);
    const std::optional<PlanarLayout> layout = tiff ? planarLayoutOf(codec, tiff.get()) : std::nullopt;
    FiBitmap bitmap = layout ? allocateFor(api, *layout) : FiBitmap(nullptr, FiUnload{&api});
    if (!bitmap)
        return bitmap;
    // The library's 8-bit bitmaps keep blue first; its 16-bit types keep red first.
    const int byteChannel[] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA};
    std::vector<uint8_t> tile(layout->tileBytes());
    for (uint16_t s = 0; s < layout->samples; ++s) {
        for (uint32_t top = 0; top < layout->height; top += layout->tileHeight) {
            for (uint32_t left = 0; left < layout->width; left += layout->tileWidth) {
                // The buffer is zeroed before each read because the read's result is not checked,
                // and a failed decode must leave zeros rather than the previous tile.
                std::fill(tile.begin(), tile.end(), 0);
                // ComputeTile turns the pixel position and plane s into that tile's number.
                codec.ReadEncodedTile(tiff.get(), codec.ComputeTile(tiff.get(), left, top, 0, s), tile.data(),
                                      int64_t(tile.size()));
                // The 16-bit types keep red first, so plane s is channel s; 8-bit pixels are
                // mapped through byteChannel instead.
                if (layout->bits == 16)
                    placeTile<uint16_t>(api, bitmap.get(), *layout, left, top, s, tile);
                else
                    placeTile<uint8_t>(api, bitmap.get(), *layout, left, top, byteChannel[s], tile);
            }
        }
    }
    return bitmap;
}
