#include "jobs/bicubicresize.h"

#include "jobs/rowsharing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Four doubles, a pixel's blue, green, red and a spare lane, read from a row of doubles. Aligned to a
// double only, so that a pixel anywhere in that row can be loaded.
typedef double Quad __attribute__((vector_size(32), aligned(8)));

// The filter's response at distance x (Mitchell and Netravali's cubic with b = c = 1/3), written as the
// library writes it so that every weight comes out bit for bit the same.
double mitchell(double x) {
    constexpr double b = 1 / double(3);
    constexpr double c = 1 / double(3);
    constexpr double p0 = (6 - 2 * b) / 6;
    constexpr double p2 = (-18 + 12 * b + 6 * c) / 6;
    constexpr double p3 = (12 - 9 * b - 6 * c) / 6;
    constexpr double q0 = (8 * b + 24 * c) / 6;
    constexpr double q1 = (-12 * b - 48 * c) / 6;
    constexpr double q2 = (6 * b + 30 * c) / 6;
    constexpr double q3 = (-b - 6 * c) / 6;
    x = std::fabs(x);
    if (x < 1)
        return p0 + x * x * (p2 + x * p3);
    if (x < 2)
        return q0 + x * (q1 + x * (q2 + x * q3));
    return 0;
}

// For each result along one side, the first source index it reads and its normalised weights; the
// weights of every result are padded with zeros to `taps`, the longest count, which adds only exact
// zeros to a sum.
struct Weights {
    int taps = 0;
    std::vector<int> first;
    std::vector<double> weights;  // taps per result

    const double* of(int u) const { return weights.data() + std::ptrdiff_t(u) * taps; }
};

Weights weightsFor(int targetSize, int sourceSize) {
    const double scale = double(targetSize) / double(sourceSize);
    const double support = scale < 1.0 ? 2.0 / scale : 2.0;
    const double filterScale = scale < 1.0 ? scale : 1.0;
    const double offset = 0.5 / scale;
    std::vector<int> first(targetSize);
    std::vector<int> last(targetSize);
    for (int u = 0; u < targetSize; ++u) {
        const double centre = double(u) / scale + offset;
        first[u] = std::max(0, int(centre - support + 0.5));
        last[u] = std::min(int(centre + support + 0.5), sourceSize);
    }
    Weights table;
    for (int u = 0; u < targetSize; ++u)
        table.taps = std::max(table.taps, last[u] - first[u]);
    table.weights.assign(std::size_t(targetSize) * table.taps, 0.0);
    for (int u = 0; u < targetSize; ++u) {
        const double centre = double(u) / scale + offset;
        double* w = table.weights.data() + std::ptrdiff_t(u) * table.taps;
        double total = 0;
        for (int i = first[u]; i < last[u]; ++i) {
            w[i - first[u]] = filterScale * mitchell(filterScale * (double(i) + 0.5 - centre));
            total += w[i - first[u]];
        }
        if (total > 0 && total != 1)
            for (int i = 0; i < last[u] - first[u]; ++i)
                w[i] /= total;
    }
    table.first = std::move(first);
    return table;
}

uint8_t toByte(double sum) {
    return uint8_t(std::clamp(int(sum + 0.5), 0, 255));
}

// The work of a pass into target: three multiply-adds per tap and result.
std::int64_t multiplyAdds(const PixelRows24& target, const Weights& w) {
    return std::int64_t(3) * w.taps * target.width * target.height;
}

// One row along x: each result is the weighted sum of its source pixels, four results at a time so that
// their sums run side by side.
__attribute__((target_clones("avx2", "default"))) void scaleRow(const uint8_t* source, int sourceWidth,
                                                              uint8_t* target, int targetWidth,
                                                              const Weights& w, std::vector<double>& row) {
    for (int x = 0; x < sourceWidth; ++x)
        for (int c = 0; c < 3; ++c)
            row[4 * x + c] = double(source[3 * x + c]);
    const Quad* pixels = reinterpret_cast<const Quad*>(row.data());
    const auto put = [&](int x, Quad sum) {
        for (int c = 0; c < 3; ++c)
            target[3 * x + c] = toByte(sum[c]);
    };
    int x = 0;
    for (; x + 4 <= targetWidth; x += 4) {
        const double* w0 = w.of(x);
        const double* w1 = w.of(x + 1);
        const double* w2 = w.of(x + 2);
        const double* w3 = w.of(x + 3);
        const Quad* p0 = pixels + w.first[x];
        const Quad* p1 = pixels + w.first[x + 1];
        const Quad* p2 = pixels + w.first[x + 2];
        const Quad* p3 = pixels + w.first[x + 3];
        Quad s0 = {0, 0, 0, 0}, s1 = s0, s2 = s0, s3 = s0;
        for (int i = 0; i < w.taps; ++i) {
            s0 += w0[i] * p0[i];
            s1 += w1[i] * p1[i];
            s2 += w2[i] * p2[i];
            s3 += w3[i] * p3[i];
        }
        put(x, s0);
        put(x + 1, s1);
        put(x + 2, s2);
        put(x + 3, s3);
    }
    for (; x < targetWidth; ++x) {
        const double* wx = w.of(x);
        const Quad* p = pixels + w.first[x];
        Quad sum = {0, 0, 0, 0};
        for (int i = 0; i < w.taps; ++i)
            sum += wx[i] * p[i];
        put(x, sum);
    }
}

void scaleAlongX(const PixelRows24& source, const PixelRows24& target, int threads) {
    const Weights w = weightsFor(target.width, source.width);
    shareRows(target.height, multiplyAdds(target, w), threads, [&](int begin, int end) {
        // Padded so that the zero weights past a row's end read zeros, not memory beyond it.
        std::vector<double> row(4 * (std::size_t(source.width) + w.taps), 0.0);
        for (int y = begin; y < end; ++y)
            scaleRow(source.row(y), source.width, target.row(y), target.width, w, row);
    });
}

// Rows [begin, end) along y: each result row is the weighted sum of its source rows, byte by byte.
__attribute__((target_clones("avx2", "default"))) void scaleColumns(const PixelRows24& source,
                                                                  const PixelRows24& target,
                                                                  const Weights& w, int begin, int end) {
    const int bytes = 3 * target.width;
    std::vector<double> sums(bytes);
    for (int y = begin; y < end; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0);
        const double* wy = w.of(y);
        for (int i = 0; i < w.taps && w.first[y] + i < source.height; ++i) {
            const uint8_t* s = source.row(w.first[y] + i);
            const double weight = wy[i];
            for (int k = 0; k < bytes; ++k)
                sums[k] += weight * double(s[k]);
        }
        uint8_t* t = target.row(y);
        for (int k = 0; k < bytes; ++k)
            t[k] = toByte(sums[k]);
    }
}

void scaleAlongY(const PixelRows24& source, const PixelRows24& target, int threads) {
    const Weights w = weightsFor(target.height, source.height);
    shareRows(target.height, multiplyAdds(target, w), threads,
              [&](int begin, int end) { scaleColumns(source, target, w, begin, end); });
}

// The most taps a side of a result reads: the library's window, which grows as a side shrinks.
std::int64_t windowOf(int targetSize, int sourceSize) {
    const double scale = double(targetSize) / double(sourceSize);
    return 2 * std::int64_t(std::ceil(scale < 1.0 ? 2.0 / scale : 2.0)) + 1;
}

}  // namespace

bool bicubicWeightsFit(int sourceWidth, int sourceHeight, int width, int height) {
    return windowOf(width, sourceWidth) * width <= kMaxBicubicWeights &&
           windowOf(height, sourceHeight) * height <= kMaxBicubicWeights;
}

void resizeBicubic24(const PixelRows24& source, const PixelRows24& target, int threads) {
    const bool alongX = source.width != target.width;
    const bool alongY = source.height != target.height;
    if (!(alongX && alongY)) {
        (alongX ? scaleAlongX : scaleAlongY)(source, target, threads);
        return;
    }
    // The library filters along x first unless the picture grows wider, and rounds to bytes between.
    const bool xFirst = target.width <= source.width;
    const int width = xFirst ? target.width : source.width;
    const int height = xFirst ? source.height : target.height;
    std::vector<uint8_t> between(std::size_t(3) * width * height);
    const PixelRows24 middle{between.data(), std::ptrdiff_t(3) * width, width, height};
    if (xFirst) {
        scaleAlongX(source, middle, threads);
        scaleAlongY(middle, target, threads);
    } else {
        scaleAlongY(source, middle, threads);
        scaleAlongX(middle, target, threads);
    }
}
