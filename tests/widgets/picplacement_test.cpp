/*
 * Checks placePicture against a table of picture and client sizes. Each case uses one combination
 * of PicPlacement flags, and its description is printed on a mismatch.
 */
#include "widgets/picplacement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char* what;
    QSize picture;
    QSize client;
    PicPlacement placement;
    QRect expected;
};

TEST(PicPlacement, FollowsTheFlagsForEachSize) {
    const PicPlacement none;
    // Designated initializers must name fields in their declared order, so center comes before
    // proportional and proportional before stretch.
    const PicPlacement center{.center = true};
    const PicPlacement stretch{.stretch = true};
    const PicPlacement proportional{.proportional = true};
    const PicPlacement proportionalCentered{.center = true, .proportional = true};
    const PicPlacement stretchProportional{.proportional = true, .stretch = true};
    // Worked numbers: centring 81 x 21 in 100 x 40 gives (100 - 81) / 2 = 9 and (40 - 21) / 2 = 9.
    // For 105 x 45, -5 / 2 truncates to -2. Shrinking 200 x 150 to width 100 gives height 75,
    // still too high, so height 40 gives width 200 * 40 / 150 = 53. Proportional and centred 200 x
    // 50 becomes 100 x 25 with y (40 - 25) / 2 = 7.
    const PlacementCase cases[] = {
        {"own size at top left", {80, 20}, {100, 40}, none, {0, 0, 80, 20}},
        {"larger picture is clipped, not shrunk", {120, 60}, {100, 40}, none, {0, 0, 120, 60}},
        {"centred by integer halves", {81, 21}, {100, 40}, center, {9, 9, 81, 21}},
        {"larger centred picture starts left of the client", {105, 45}, {100, 40}, center, {-2, -2, 105, 45}},
        {"stretch fills the client", {10, 10}, {61, 56}, stretch, {0, 0, 61, 56}},
        {"proportional leaves a smaller picture alone", {40, 20}, {100, 40}, proportional, {0, 0, 40, 20}},
        {"proportional shrinks a wide picture to the width",
         {200, 50},
         {100, 40},
         proportional,
         {0, 0, 100, 25}},
        {"wide picture that is then too high takes the height",
         {200, 150},
         {100, 40},
         proportional,
         {0, 0, 53, 40}},
        {"tall picture takes the height", {30, 90}, {100, 40}, proportional, {0, 0, 13, 40}},
        {"tall picture that is then too wide takes the width",
         {90, 100},
         {50, 100},
         proportional,
         {0, 0, 50, 55}},
        {"square picture counts as tall", {60, 60}, {50, 40}, proportional, {0, 0, 40, 40}},
        {"proportional and centred", {200, 50}, {100, 40}, proportionalCentered, {0, 7, 100, 25}},
        {"stretch with proportional enlarges keeping the ratio",
         {20, 10},
         {100, 40},
         stretchProportional,
         {0, 0, 80, 40}},
        {"empty picture with proportional stretches to the client",
         {0, 0},
         {100, 40},
         stretchProportional,
         {0, 0, 100, 40}},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(placePicture(c.picture, c.client, c.placement), c.expected) << c.what;
}

}  // namespace
