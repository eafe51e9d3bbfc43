#include "jobs/pngfilter.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFilterCount = 5;

inline uint8_t paeth(int left, int up, int upLeft) {
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left);
    const int pb = std::abs(p - up);
    const int pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc)
        return uint8_t(left);
    return uint8_t(pb <= pc ? up : upLeft);
}

// The byte at i filtered by each of the five filters, in type order.
inline std::array<uint8_t, kFilterCount> candidates(const uint8_t* row, const uint8_t* previous, size_t i,
                                                    size_t pixelBytes) {
    const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
    const int upLeft = i >= pixelBytes ? previous[i - pixelBytes] : 0;
    const int up = previous[i];
    const int x = row[i];
    return {uint8_t(x), uint8_t(x - left), uint8_t(x - up), uint8_t(x - ((left + up) >> 1)),
            uint8_t(x - paeth(left, up, upLeft))};
}

inline unsigned magnitude(uint8_t v) {
    return v < 128 ? v : 256u - v;
}

PngFilter bestFilter(const uint8_t* row, const uint8_t* previous, size_t size, size_t pixelBytes) {
    std::array<uint64_t, kFilterCount> sums{};
    for (size_t i = 0; i < size; ++i) {
        const auto c = candidates(row, previous, i, pixelBytes);
        for (int f = 0; f < kFilterCount; ++f)
            sums[size_t(f)] += magnitude(c[size_t(f)]);
    }
    int best = 0;
    for (int f = 1; f < kFilterCount; ++f) {
        if (sums[size_t(f)] < sums[size_t(best)])
            best = f;
    }
    return PngFilter(best);
}

}  // namespace

void filterPngRow(const uint8_t* row, const uint8_t* previous, size_t size, size_t pixelBytes, bool adaptive,
                  uint8_t* out) {
    const PngFilter filter = adaptive ? bestFilter(row, previous, size, pixelBytes) : PngFilter::None;
    out[0] = uint8_t(filter);
    if (filter == PngFilter::None) {
        std::memcpy(out + 1, row, size);
        return;
    }
    for (size_t i = 0; i < size; ++i)
        out[1 + i] = candidates(row, previous, i, pixelBytes)[size_t(filter)];
}
