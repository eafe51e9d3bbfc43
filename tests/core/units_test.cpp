/*
 * Pins down the unit conversions. roundHalfEven rounds ties to the even integer, unitsToPixels
 * turns a value in unit 0 (pixels), 1 (inches) or 2 (centimetres) into whole pixels, and
 * pixelsToUnits goes back, rounded to two decimals.
 */
#include "core/units.h"

#include <gtest/gtest.h>

namespace {

TEST(Units, RoundsHalvesToTheEvenNeighbour) {
    const std::pair<double, qint64> cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},  {-0.5, 0},
                                               {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(roundHalfEven(value), expected) << value;
}

TEST(Units, TurnsInchesAndCentimetresIntoPixels) {
    EXPECT_EQ(unitsToPixels(0, 640.5), 640);
    EXPECT_EQ(unitsToPixels(1, 8.89), 640);   // 640.08
    EXPECT_EQ(unitsToPixels(2, 22.86), 640);  // 640.08, at 28 per centimetre
    EXPECT_EQ(unitsToPixels(1, 0.5), 36);
    EXPECT_EQ(unitsToPixels(2, 0.125), 4);  // 3.5 goes to the even 4
    EXPECT_EQ(unitsToPixels(7, 12.5), 12);  // unknown units count as pixels
}

TEST(Units, TurnsPixelsIntoUnitsWithTwoDecimals) {
    EXPECT_DOUBLE_EQ(pixelsToUnits(1, 640), 8.89);
    // 480 / 72 is 6.666..., which is kept as 6.67.
    EXPECT_DOUBLE_EQ(pixelsToUnits(1, 480), 6.67);
    EXPECT_DOUBLE_EQ(pixelsToUnits(2, 640), 22.86);
    EXPECT_DOUBLE_EQ(pixelsToUnits(0, 640), 640);
    // 7 / 28 is exactly 0.25, so no rounding is involved.
    EXPECT_DOUBLE_EQ(pixelsToUnits(2, 7), 0.25);
}

}  // namespace
