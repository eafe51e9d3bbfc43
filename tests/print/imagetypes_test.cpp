// Images beyond the standard bitmap types print for real to the private queue: 16 bits and floats a
// channel, one sheet each.
#include "print/printjobfixture.h"

#include <gmock/gmock.h>

using ::testing::UnorderedElementsAreArray;

namespace {

using PrintImageTypes = PrintJobTest;

TEST_F(PrintImageTypes, DeepColourImagesPrintOneSheetEach) {
    const struct {
        const char* name;
        FREE_IMAGE_TYPE type;
        FREE_IMAGE_FORMAT format;
    } cases[] = {
        {"rgb16.png", FIT_RGB16, FIF_PNG},  {"rgba16.png", FIT_RGBA16, FIF_PNG},
        {"rgb16.tif", FIT_RGB16, FIF_TIFF}, {"rgba16.tif", FIT_RGBA16, FIF_TIFF},
        {"rgbf.tif", FIT_RGBF, FIF_TIFF},   {"rgbaf.tif", FIT_RGBAF, FIF_TIFF},
    };
    QStringList titles;
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.name);
        ASSERT_TRUE(images.save(c.format, images.makeDeepColour(c.type, 48, 32).get(), path(name))) << c.name;
        ASSERT_EQ(images.inspect(path(name)).type, c.type) << c.name;
        titles << "Image file - " + name;
    }
    listRoot();
    const PrnJobResult result = run();
    EXPECT_EQ(result.filesFailed, 0);
    EXPECT_EQ(result.sheetsPrinted, int(std::size(cases)));
    EXPECT_THAT(printedTitles(), UnorderedElementsAreArray(titles));
}

}  // namespace
