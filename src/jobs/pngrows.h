#pragma once

#include "jobs/freeimageapi.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// How the library's picture is stored as PNG rows, as the library's own writer stores it.
struct PngLayout {
    // How a scanline becomes a PNG row: as it is, its bits inverted (a grey that runs from white to black),
    // blue-green-red(-alpha) turned around, the alpha left out (a 32-bit picture with every pixel opaque),
    // 16-bit samples in big-endian order.
    enum class Source { Bytes, InvertedBytes, Bgr, Bgra, BgraOpaque, Words };

    int depth = 0;
    int colourType = -1;  // -1: a kind not written here
    int channels = 1;
    Source source = Source::Bytes;

    bool writable() const { return colourType >= 0; }
    bool indexed() const { return colourType == 3; }
    bool colour() const { return colourType == 2 || colourType == 3 || colourType == 6; }
    // Filters other than None for 8 and 16 bits a sample without a palette.
    bool adaptive() const { return depth >= 8 && !indexed(); }
    size_t pixelBytes() const { return depth >= 8 ? size_t(channels * depth / 8) : 1; }
    size_t rowBytes(size_t width) const { return (width * size_t(channels * depth) + 7) / 8; }
};

// The layout the picture is stored in; not writable for kinds this program leaves to the library.
PngLayout pngLayoutOf(const FreeImageApi& api, FIBITMAP* image);

// Whether the library's writer puts the palette picture's transparency into the file: then it stores
// even a grey picture with its palette.
bool storesTransparency(const FreeImageApi& api, FIBITMAP* image);

// The rows of the picture as the image data holds them before compression: top row first, each led by
// its filter type byte. A large picture's rows are filtered in pieces on up to `threads` threads
// (shareRows), with the same bytes.
struct FilteredRows {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
};
FilteredRows filteredRows(const FreeImageApi& api, FIBITMAP* image, const PngLayout& layout, int threads);
