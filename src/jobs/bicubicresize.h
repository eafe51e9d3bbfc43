#pragma once

#include <cstddef>
#include <cstdint>

// Rows of 24-bit pixels, `pitch` bytes apart; row 0 is the first in memory.
struct PixelRows24 {
    uint8_t* bits = nullptr;
    std::ptrdiff_t pitch = 0;
    int width = 0;
    int height = 0;

    uint8_t* row(int y) const { return bits + y * pitch; }
};

// Scales source into target (whose width and height are the new size) with the image library's
// bicubic filter (Mitchell-Netravali, b = c = 1/3), computing the very bytes its Rescale computes: the
// same weights, each sum taken in the same order, the same rounding between and after the two passes,
// and the passes in the same order. It differs only in speed: the sums run four pixels or channels at
// a time, and a pass of much work is shared (shareRows) among up to `threads` threads, which
// changes no byte. Both sizes are at least 1 pixel and differ in at least one side.
void resizeBicubic24(const PixelRows24& source, const PixelRows24& target, int threads);

// The weights of a side take a window of doubles per result, as many as the library's own table, which
// comes to gigabytes for a side shrunk thousands of times (a picture of 2^28 x 1 pixels boxed). Whether
// both sides stay within kMaxBicubicWeights (128 MB); a picture that does not is left to the library.
inline constexpr std::int64_t kMaxBicubicWeights = std::int64_t(1) << 24;
bool bicubicWeightsFit(int sourceWidth, int sourceHeight, int width, int height);
