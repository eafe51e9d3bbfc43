// Images beyond the standard bitmap types print for real to the private queue, one sheet each: 16 bits
// and floats a channel, and the files only the second reader opens.
#include "print/printjobfixture.h"
#include "support/samplefiles.h"

#include <QFile>

#include <gmock/gmock.h>

using ::testing::UnorderedElementsAreArray;

namespace {

using PrintImageTypes = PrintJobTest;

TEST_F(PrintImageTypes, DeepColourImagesPrintOneSheetEach) {
    // Each row names the file, the pixel type it must keep and the format that saves it.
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
        // Reading the saved file back and checking its type makes sure the printer really gets a
        // 16-bit or float image and not one saved down to 8 bits.
        ASSERT_TRUE(images.save(c.format, images.makeDeepColour(c.type, 48, 32).get(), path(name))) << c.name;
        ASSERT_EQ(images.inspect(path(name)).type, c.type) << c.name;
        titles << "Image file - " + name;
    }
    listRoot();
    const PrnJobResult result = run();
    EXPECT_EQ(result.filesFailed, 0);
    // One sheet per file: six files give six sheets.
    EXPECT_EQ(result.sheetsPrinted, int(std::size(cases)));
    // Only which titles appear is checked, not their order.
    EXPECT_THAT(printedTitles(), UnorderedElementsAreArray(titles));
}

TEST_F(PrintImageTypes, RefusedBmpsHeicAndAvifPrintOneSheetEach) {
    // The PNG is only the source for the other files; it is removed before listing so it prints no
    // sheet of its own.
    const QString source = path("source.png");
    ASSERT_TRUE(images.write(source, 64, 48, 24, FIF_PNG));
    QString error;
    ASSERT_TRUE(writeBmpVariants(source, root(), &error)) << error.toStdString();
    ASSERT_TRUE(writeHeif(source, path("phone.heic"), &error)) << error.toStdString();
    ASSERT_TRUE(writeHeif(source, path("camera.avif"), &error)) << error.toStdString();
    // The palette sample is copied in under its own name, which is also the title it prints under.
    ASSERT_TRUE(
        QFile::copy(VANTORIX_TEST_DATA_DIR "/" + QLatin1String(kPaletteV4Sample), path(kPaletteV4Sample)));
    ASSERT_TRUE(QFile::remove(source));
    QStringList titles{"Image file - phone.heic", "Image file - camera.avif",
                       "Image file - " + QLatin1String(kPaletteV4Sample)};
    // Each refused BMP variant is expected to print one sheet under its own name.
    for (const BmpVariant& variant : refusedBmpVariants())
        titles << "Image file - " + QLatin1String(variant.name);
    listRoot();
    const PrnJobResult result = run();
    EXPECT_EQ(result.filesFailed, 0);
    // Sheets printed must equal the expected titles, one each.
    EXPECT_EQ(result.sheetsPrinted, titles.size());
    EXPECT_THAT(printedTitles(), UnorderedElementsAreArray(titles));
}

}  // namespace
