// Our bicubic resize against the library's Rescale: the same bytes for every way a picture can be
// scaled (smaller, larger, one side only, to and from a single pixel), on one thread and on several.
#include "jobs/bicubicresize.h"
#include "jobs/imageprep.h"
#include "support/testimages.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

namespace {

// Hard edges, where the filter overshoots and the sums are clamped, and smooth ramps between.
BYTE sample(int x, int y, int channel) {
    if ((x / 7 + y / 5) % 3 == 0)
        return (x + y) % 2 ? 255 : 0;
    return BYTE(x * 5 + y * 3 + channel * 70);
}

class BicubicResize : public ::testing::Test {
protected:
    TestImages images;

    const FreeImageApi& api() const { return images.api(); }

    FiBitmap picture(int width, int height) const {
        FiBitmap image = images.own(api().Allocate(width, height, 24, 0, 0, 0));
        for (int y = 0; y < height; ++y) {
            BYTE* row = api().GetScanLine(image.get(), y);
            for (int x = 0; x < 3 * width; ++x)
                row[x] = sample(x / 3, y, x % 3);
        }
        // A resolution, which the jobs never set, stands for the metadata a resize keeps.
        const auto setResolution = reinterpret_cast<decltype(&::FreeImage_SetDotsPerMeterX)>(
            dlsym(dlopen("libfreeimage.so.3", RTLD_NOW | RTLD_NOLOAD), "FreeImage_SetDotsPerMeterX"));
        setResolution(image.get(), 3937);
        return image;
    }

    // The first differing row of two pictures of the given size, or -1.
    int firstDifference(FIBITMAP* a, FIBITMAP* b, int width, int height) const {
        for (int y = 0; y < height; ++y)
            if (std::memcmp(api().GetScanLine(a, y), api().GetScanLine(b, y), size_t(3) * width) != 0)
                return y;
        return -1;
    }
};

TEST_F(BicubicResize, GivesTheLibrarysBytes) {
    const struct {
        int sourceWidth, sourceHeight, width, height;
    } cases[] = {
        {97, 61, 40, 23},  // smaller
        {13, 9, 40, 31},   // larger: along y first
        {20, 40, 47, 11},  // wider and shorter
        {50, 20, 31, 20},  // along x only
        {50, 20, 50, 47},  // along y only
        {37, 23, 1, 1},   {1, 1, 5, 3},
        {300, 2, 7, 1},   {2000, 1500, 1500, 1400},  // along x large enough to be shared among threads
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x" << c.height);
        const FiBitmap source = picture(c.sourceWidth, c.sourceHeight);
        const FiBitmap library = images.own(api().Rescale(source.get(), c.width, c.height, FILTER_BICUBIC));
        const FiBitmap ours = rescaledBicubic(api(), source.get(), QSize(c.width, c.height));
        ASSERT_TRUE(ours);
        ASSERT_EQ(api().GetWidth(ours.get()), unsigned(c.width));
        ASSERT_EQ(api().GetHeight(ours.get()), unsigned(c.height));
        EXPECT_EQ(firstDifference(ours.get(), library.get(), c.width, c.height), -1);
        EXPECT_EQ(api().GetDotsPerMeterX(ours.get()), 3937u);

        // However many threads share the passes.
        const FiBitmap alone = images.own(api().Allocate(c.width, c.height, 24, 0, 0, 0));
        const auto rows = [&](FIBITMAP* b) {
            return PixelRows24{api().GetBits(b), std::ptrdiff_t(api().GetPitch(b)), int(api().GetWidth(b)),
                               int(api().GetHeight(b))};
        };
        for (const int threads : {1, 3}) {
            resizeBicubic24(rows(source.get()), rows(alone.get()), threads);
            EXPECT_EQ(firstDifference(alone.get(), library.get(), c.width, c.height), -1) << threads;
        }
    }
}

// A side shrunk so far that its weights would take gigabytes is left to the library.
TEST(BicubicWeights, FitUnlessASideShrinksThousandsOfTimes) {
    EXPECT_TRUE(bicubicWeightsFit(2000, 1500, 1500, 1400));
    EXPECT_TRUE(bicubicWeightsFit(1 << 21, 1, 1, 1));   // a window of 2^23 + 1 doubles
    EXPECT_FALSE(bicubicWeightsFit(1 << 23, 1, 1, 1));  // 2^25 + 1
    EXPECT_FALSE(bicubicWeightsFit(1, 1 << 23, 1, 1));
}

}  // namespace
