#pragma once

#include <QtGlobal>

#include <bit>

// One channel of a stored bit-field pixel, widened (or narrowed) to 8 bits over the full range, so that
// a 5-bit 31 reads as 255; 0 without a mask. Shared by the library's mends and the reader module.
inline int bitFieldChannel(quint32 pixel, quint32 mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const quint32 top = mask >> shift;
    const quint32 value = (pixel & mask) >> shift;
    const int bits = std::bit_width(top);
    return int(bits >= 8 ? value >> (bits - 8) : (value * 255 + top / 2) / top);
}
