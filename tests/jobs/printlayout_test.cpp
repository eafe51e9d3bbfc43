/*
 * Checks the print layout against a table of worked cases: each case packs its options as bits,
 * withOptions unpacks them into PrnParams, and printTarget maps the image and page sizes to a
 * rectangle on the page. The expected values follow from a base scale of page width over 640,
 * borders of 200 on each side, centring, and rounding of halves to even. A second test checks that
 * printsLandscape answers yes only for the Rotate option and an image wider than it is tall.
 */
#include "jobs/printlayout.h"

#include <gtest/gtest.h>

namespace {

// Each option is its own bit, so a case can join several with | and withOptions can test each one
// alone.
enum Option : unsigned {
    Reduce = 1,
    Fit = 2,
    Rotate = 4,
    Borders = 8,
    CenterH = 16,
    CenterV = 32,
};

// Each flag comes from its own bit. PrnParams fields that are not named here keep whatever value
// its default construction gives them.
PrnParams withOptions(unsigned options) {
    PrnParams p;
    p.ReduceLarge = options & Reduce;
    p.FitSmall = options & Fit;
    p.RotateForFit = options & Rotate;
    p.LeaveBorders = options & Borders;
    p.CenterHorizontally = options & CenterH;
    p.CenterVertically = options & CenterV;
    return p;
}

// The expected rectangle is given as left, top, right and bottom in page units, and the test
// compares each edge on its own.
struct LayoutCase {
    const char* what;
    unsigned options;
    QSize image;
    QSize page;
    PrintRect expected;
};

// Page 6400 x 8000: the base scale is 10 without borders, 6000 / 640 = 9.375 with them.
const QSize kPage(6400, 8000);
// With borders the scale here is 3200 / 640 = 5: 600 pixels end exactly at 3600 - 400 across.
const QSize kNarrow(3600, 8000);

// Worked example with borders: the room inside them is 6400 - 400 = 6000 wide, so the scale is
// 9.375, and 640 x 480 fills 6000 x 4500, giving right 6200 and bottom 4700. Centred across, 320 x
// 240 is 3000 wide, so left = (6400 - 3000 - 400) / 2 = 1500. With a 600-wide image, (6400 - 5625
// - 400) / 2 = 187.5, which rounds to 188. On a 1600-wide page the scale is 2.5, so 641 becomes
// 1602.5, which rounds to 1602.
const LayoutCase kCases[] = {
    {"a 640 wide image spans the width at the top left", 0, {640, 480}, kPage, {0, 0, 6400, 4800}},
    {"a large image at base scale runs off the page", 0, {1280, 960}, kPage, {0, 0, 12800, 9600}},
    {"reduce: a large image is fitted by its width", Reduce, {1280, 960}, kPage, {0, 0, 6400, 4800}},
    {"reduce: a tall image is fitted by its height", Reduce, {100, 1000}, kPage, {0, 0, 800, 8000}},
    {"reduce: a small image stays at base scale", Reduce, {320, 240}, kPage, {0, 0, 3200, 2400}},
    {"fit: a small image is enlarged", Fit, {320, 240}, kPage, {0, 0, 6400, 4800}},
    {"fit: wide but short counts as small and is reduced", Fit, {2000, 100}, kPage, {0, 0, 6400, 320}},
    {"fit: exactly the printable size at base scale is left alone", Fit, {640, 800}, kPage, {0, 0, 6400, 8000}},
    {"fit: full width but off the foot is not small", Fit, {640, 1000}, kPage, {0, 0, 6400, 10000}},
    {"reduce wins before fit looks", Reduce | Fit, {1280, 100}, kPage, {0, 0, 6400, 500}},
    {"borders: base scale between the borders", Borders, {640, 480}, kPage, {200, 200, 6200, 4700}},
    {"borders and fit use the room inside the borders", Borders | Fit, {320, 400}, kPage, {200, 200, 6200, 7700}},
    {"centred across: at (PW - w - 400) / 2", Borders | CenterH, {320, 240}, kPage, {1500, 200, 4500, 2450}},
    {"centring rounds halves to even", Borders | CenterH, {600, 10}, kPage, {188, 200, 5813, 294}},
    {"centring needs the right edge left of PW - 400", Borders | CenterH, {619, 10}, kPage,
     {200, 200, 6003, 294}},
    {"just inside the limit it is centred", Borders | CenterH, {618, 10}, kPage, {103, 200, 5897, 294}},
    {"a full-width image is not centred (strict)", CenterH, {640, 10}, kPage, {0, 0, 6400, 100}},
    {"right edge on PW - 400: not centred", Borders | CenterH, {600, 10}, kNarrow, {200, 200, 3200, 250}},
    {"foot on PH - 400: not centred down", Borders | CenterV, {10, 1480}, kNarrow, {200, 200, 250, 7600}},
    {"centred down", CenterV, {640, 480}, kPage, {0, 1600, 6400, 6400}},
    {"centred both ways with borders", Borders | CenterH | CenterV, {320, 320}, kPage,
     {1500, 2300, 4500, 5300}},
    {"a full-height image is not centred down (strict)", CenterV | Fit, {100, 1000}, kPage,
     {0, 0, 800, 8000}},
    {"scaled sizes round halves to even (down)", 0, {641, 1}, {1600, 1000}, {0, 0, 1602, 2}},
    {"scaled sizes round halves to even (up)", 0, {643, 3}, {1600, 1000}, {0, 0, 1608, 8}},
};

// SCOPED_TRACE puts the case's text on any failed edge, so a failure names its row in the table.
TEST(PrintLayout, TargetRectangleFollowsTheOptions) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const PrintRect r = printTarget(c.image, c.page, withOptions(c.options));
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

// 641 x 640 is the smallest wider-than-tall case. The last check sets every option except Rotate,
// so none of the others makes a page landscape, not even for an image twice as wide as it is tall.
TEST(PrintLayout, LandscapeOnlyForWideImagesWithRotate) {
    EXPECT_TRUE(printsLandscape({641, 640}, withOptions(Rotate)));
    EXPECT_FALSE(printsLandscape({640, 640}, withOptions(Rotate))) << "a square image stays portrait";
    EXPECT_FALSE(printsLandscape({480, 640}, withOptions(Rotate)));
    EXPECT_FALSE(printsLandscape({1280, 640}, withOptions(Reduce | Fit | Borders | CenterH | CenterV)));
}

}  // namespace
