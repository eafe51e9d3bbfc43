#include "core/units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kPixelsPerInch = 72.0;
constexpr double kPixelsPerCentimetre = 28.0;

double pixelsPerUnit(int unitsIndex) {
    switch (unitsIndex) {
        case 1:
            return kPixelsPerInch;
        case 2:
            return kPixelsPerCentimetre;
        default:
            return 1.0;
    }
}
}  // namespace

qint64 roundHalfEven(double value) {
    // Done by hand rather than with the FPU's rounding mode, which a library may have changed.
    const double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5)
        return qint64(whole) + 1;
    if (fraction < 0.5)
        return qint64(whole);
    return std::fmod(whole, 2.0) == 0.0 ? qint64(whole) : qint64(whole) + 1;
}

int unitsToPixels(int unitsIndex, double value) {
    // A typed size can be any length of digits: keep the pixels inside the range of an int.
    const double limit = std::numeric_limits<int>::max();
    const double pixels = std::clamp(value * pixelsPerUnit(unitsIndex), -limit, limit);
    return int(roundHalfEven(pixels));
}

double pixelsToUnits(int unitsIndex, int pixels) {
    const double perUnit = pixelsPerUnit(unitsIndex);
    if (perUnit == 1.0)
        return pixels;
    return double(roundHalfEven(pixels / perUnit * 100.0)) / 100.0;
}
