/*
 * Decides how a library bitmap maps onto PNG rows and produces the filtered rows the encoder
 * compresses. pngLayoutOf picks depth, colour type, channel count and a Source, which storedRow
 * follows to turn each scanline into PNG byte order. filteredRows takes the scanlines from the
 * last to the first so the top row comes first, filters each against the row above with
 * filterPngRow and writes it after its type byte into one buffer. Ranges of rows are handed out
 * through shareRows, each range rebuilding its own row above.
 */
#include "jobs/pngrows.h"

#include "jobs/pngfilter.h"
#include "jobs/rowsharing.h"

#include <cstring>
#include <vector>

namespace {

// PNG colour type codes; 4, grey with alpha, is never produced here.
constexpr int kGrey = 0;
constexpr int kRgb = 2;
constexpr int kPalette = 3;
constexpr int kRgba = 6;

PngLayout layout(int depth, int colourType, int channels, PngLayout::Source source) {
    PngLayout l;
    l.depth = depth;
    l.colourType = colourType;
    l.channels = channels;
    l.source = source;
    return l;
}

PngLayout bitmapLayout(const FreeImageApi& api, FIBITMAP* image) {
    const int bpp = int(api.GetBPP(image));
    const FREE_IMAGE_COLOR_TYPE colours = api.GetColorType(image);
    switch (bpp) {
        case 1:
        case 4:
        case 8:
            // A 1-, 4- or 8-bit picture with stored transparency or a colour palette is written as
            // a palette; only a plain grey ramp goes out as grey.
            if (storesTransparency(api, image) || (colours != FIC_MINISBLACK && colours != FIC_MINISWHITE))
                return layout(bpp, kPalette, 1, PngLayout::Source::Bytes);
            return layout(
                bpp, kGrey, 1,
                colours == FIC_MINISWHITE ? PngLayout::Source::InvertedBytes : PngLayout::Source::Bytes);
        case 24:
            return layout(8, kRgb, 3, PngLayout::Source::Bgr);
        case 32:
            // The library's own test: a picture whose every pixel is opaque counts as RGB.
            return colours == FIC_RGBALPHA ? layout(8, kRgba, 4, PngLayout::Source::Bgra)
                                           : layout(8, kRgb, 3, PngLayout::Source::BgraOpaque);
        default:
            // Any other depth gets the default, unwritable layout.
            return {};
    }
}

void swapWords(const uint8_t* from, uint8_t* to, size_t size) {
    // Rows of 16-bit samples always have an even size, so every byte pair is swapped.
    for (size_t i = 0; i + 1 < size; i += 2) {
        to[i] = from[i + 1];
        to[i + 1] = from[i];
    }
}

// Reads through the FI_RGBA_ offsets and writes red, green, blue, and alpha only when toStep is 4.
void turnAround(const uint8_t* from, uint8_t* to, size_t pixels, size_t fromStep, size_t toStep) {
    for (size_t x = 0; x < pixels; ++x, from += fromStep, to += toStep) {
        to[0] = from[FI_RGBA_RED];
        to[1] = from[FI_RGBA_GREEN];
        to[2] = from[FI_RGBA_BLUE];
        if (toStep == 4)
            to[3] = from[FI_RGBA_ALPHA];
    }
}

// One scanline of the library's as the PNG row it stands for.
void storedRow(const uint8_t* line, const PngLayout& layout, size_t width, uint8_t* row) {
    const size_t size = layout.rowBytes(width);
    switch (layout.source) {
        case PngLayout::Source::Bytes:
            std::memcpy(row, line, size);
            break;
        case PngLayout::Source::InvertedBytes:
            for (size_t i = 0; i < size; ++i)
                row[i] = uint8_t(~line[i]);
            break;
        case PngLayout::Source::Bgr:
            turnAround(line, row, width, 3, 3);
            break;
        case PngLayout::Source::Bgra:
            turnAround(line, row, width, 4, 4);
            break;
        case PngLayout::Source::BgraOpaque:
            turnAround(line, row, width, 4, 3);
            break;
        case PngLayout::Source::Words:
            swapWords(line, row, size);
            break;
    }
}

}  // namespace

bool storesTransparency(const FreeImageApi& api, FIBITMAP* image) {
    const unsigned count = api.GetTransparencyCount(image);
    // A table counts only while transparency is on, and an empty table never counts.
    return api.IsTransparent(image) && count > 0;
}

PngLayout pngLayoutOf(const FreeImageApi& api, FIBITMAP* image) {
    // A picture without pixel data or with a zero side gets the unwritable default layout.
    if (!api.GetBits(image) || api.GetWidth(image) == 0 || api.GetHeight(image) == 0)
        return {};
    switch (api.GetImageType(image)) {
        case FIT_BITMAP:
            return bitmapLayout(api, image);
        case FIT_UINT16:
            return layout(16, kGrey, 1, PngLayout::Source::Words);
        case FIT_RGB16:
            return layout(16, kRgb, 3, PngLayout::Source::Words);
        case FIT_RGBA16:
            return layout(16, kRgba, 4, PngLayout::Source::Words);
        default:
            return {};
    }
}

FilteredRows filteredRows(const FreeImageApi& api, FIBITMAP* image, const PngLayout& layout, int threads) {
    const size_t width = api.GetWidth(image);
    const size_t height = api.GetHeight(image);
    const size_t rowBytes = layout.rowBytes(width);
    // Each row takes rowBytes + 1 bytes, the extra one for the filter type; e.g. 100 RGB pixels at
    // 8 bits give 301 bytes a row.
    FilteredRows rows{std::make_unique_for_overwrite<uint8_t[]>((rowBytes + 1) * height),
                      (rowBytes + 1) * height};
    // Each piece starts from the stored row above its first, so every row is filtered the same.
    const std::int64_t tried = std::int64_t(rowBytes) * std::int64_t(height) * (layout.adaptive() ? 5 : 1);
    shareRows(int(height), tried, threads, [&](int begin, int end) {
        std::vector<uint8_t> previous(rowBytes, 0);
        std::vector<uint8_t> current(rowBytes);
        // A piece not starting at the top reads the row above its first, scanline height - begin,
        // instead of zeros.
        if (begin > 0)
            storedRow(api.GetScanLine(image, int(height) - begin), layout, width, previous.data());
        for (int y = begin; y < end; ++y) {
            storedRow(api.GetScanLine(image, int(height) - 1 - y), layout, width, current.data());
            filterPngRow(current.data(), previous.data(), rowBytes, layout.pixelBytes(), layout.adaptive(),
                         rows.bytes.get() + size_t(y) * (rowBytes + 1));
            // Swapping makes the row just stored the row above for the next one, without copying.
            previous.swap(current);
        }
    });
    return rows;
}
