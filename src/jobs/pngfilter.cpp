#include "jobs/pngfilter.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// The predictors of the filters: from the bytes left of, above and above left of a byte.
struct Sub {
    int operator()(int left, int, int) const { return left; }
};
struct Up {
    int operator()(int, int up, int) const { return up; }
};
struct Average {
    int operator()(int left, int up, int) const { return (left + up) >> 1; }
};
struct Paeth {
    int operator()(int left, int up, int upLeft) const {
        const int pa = std::abs(up - upLeft);
        const int pb = std::abs(left - upLeft);
        const int pc = std::abs(left + up - 2 * upLeft);
        if (pa <= pb && pa <= pc)
            return left;
        return pb <= pc ? up : upLeft;
    }
};

// Calls visit(i, filtered byte) for each byte of the row: the first pixel has nothing on its left.
// Split so that the loop over the rest of the row has no test and the compiler can vectorise it.
template <typename Predictor, typename Visit>
void filtered(const uint8_t* row, const uint8_t* previous, size_t size, size_t pixelBytes, Predictor predict,
              Visit visit) {
    const size_t head = std::min(size, pixelBytes);
    for (size_t i = 0; i < head; ++i)
        visit(i, uint8_t(row[i] - predict(0, previous[i], 0)));
    for (size_t i = head; i < size; ++i)
        visit(i, uint8_t(row[i] - predict(row[i - pixelBytes], previous[i], previous[i - pixelBytes])));
}

// The heuristic's measure: the sum of the filtered bytes' magnitudes, each byte taken as signed.
template <typename Predictor>
uint64_t cost(const uint8_t* row, const uint8_t* previous, size_t size, size_t pixelBytes,
              Predictor predict) {
    uint64_t sum = 0;
    filtered(row, previous, size, pixelBytes, predict,
             [&sum](size_t, uint8_t v) { sum += unsigned(std::abs(int(int8_t(v)))); });
    return sum;
}

template <typename Predictor>
void write(const uint8_t* row, const uint8_t* previous, size_t size, size_t pixelBytes, Predictor predict,
           uint8_t* out) {
    filtered(row, previous, size, pixelBytes, predict, [out](size_t i, uint8_t v) { out[i] = v; });
}

PngFilter bestFilter(const uint8_t* row, const uint8_t* previous, size_t size, size_t pixelBytes) {
    uint64_t none = 0;
    for (size_t i = 0; i < size; ++i)
        none += unsigned(std::abs(int(int8_t(row[i]))));
    const std::array<uint64_t, 5> costs{
        none, cost(row, previous, size, pixelBytes, Sub()), cost(row, previous, size, pixelBytes, Up()),
        cost(row, previous, size, pixelBytes, Average()), cost(row, previous, size, pixelBytes, Paeth())};
    size_t best = 0;
    for (size_t f = 1; f < costs.size(); ++f) {
        if (costs[f] < costs[best])
            best = f;
    }
    return PngFilter(best);
}

}  // namespace

void filterPngRow(const uint8_t* row, const uint8_t* previous, size_t size, size_t pixelBytes, bool adaptive,
                  uint8_t* out) {
    const PngFilter filter = adaptive ? bestFilter(row, previous, size, pixelBytes) : PngFilter::None;
    out[0] = uint8_t(filter);
    switch (filter) {
        case PngFilter::None:
            std::memcpy(out + 1, row, size);
            break;
        case PngFilter::Sub:
            write(row, previous, size, pixelBytes, Sub(), out + 1);
            break;
        case PngFilter::Up:
            write(row, previous, size, pixelBytes, Up(), out + 1);
            break;
        case PngFilter::Average:
            write(row, previous, size, pixelBytes, Average(), out + 1);
            break;
        case PngFilter::Paeth:
            write(row, previous, size, pixelBytes, Paeth(), out + 1);
            break;
    }
}
