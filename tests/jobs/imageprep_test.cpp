#include "jobs/imageprep.h"
#include "jobs/outputformats.h"
#include "support/qtprinters.h"
#include "support/testimages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct LoadCase {
    bool keepSize;
    bool preshrink;
    QSize box;
    QSize decoded;  // what the loader should hand back for a 2000 x 1500 JPEG
};

TEST(ImagePrep, JpegsScaledDownAreDecodedAtTheSmallestScaleThatCoversTheBox) {
    TestImages images;
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("big.jpg");
    ASSERT_TRUE(images.write(jpeg, 2000, 1500, 24, FIF_JPEG));
    const LoadCase cases[] = {
        {false, true, {240, 180}, {250, 188}},  // 1/8 still covers 240 x 180
        {false, true, {251, 188}, {500, 375}},  // 1/8 would be a pixel short in width
        {false, true, {640, 480}, {1000, 750}},   {false, true, {1500, 1500}, {2000, 1500}},
        {false, false, {240, 180}, {2000, 1500}},  // pre-shrink off
        {true, true, {240, 180}, {2000, 1500}},    // sizes kept
    };
    for (const LoadCase& c : cases) {
        ImageRecipe recipe;
        recipe.keepSize = c.keepSize;
        recipe.preshrink = c.preshrink;
        recipe.targetWidth = c.box.width();
        recipe.targetHeight = c.box.height();
        QSize original;
        const FiBitmap image = loadSingle(images.api(), FIF_JPEG, QFile::encodeName(jpeg), recipe, &original);
        ASSERT_TRUE(image);
        EXPECT_EQ(QSize(int(images.api().GetWidth(image.get())), int(images.api().GetHeight(image.get()))),
                  c.decoded)
            << c.box.width() << "x" << c.box.height();
        EXPECT_EQ(original, QSize(2000, 1500));
    }
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a helper sends back must be what a save beside the target writes, whatever path it takes. Odd
// sizes make writers pad; a pad that a writer skips over instead of writing shows as a difference.
TEST(ImagePrep, EveryRowEncodesTheBytesItsWriterPutsInAFile) {
    TestImages images;
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved"));
    const QString scratch = dir.filePath(QStringLiteral("scratch"));
    for (const OutputFormatRow& row : outputFormatRows()) {
        if (row.format == kAvifFormat || row.format == FIF_PNG)
            continue;  // written by the program's own encoders: both ways go through the encoding
        for (const int bpp : {1, 8, 24, 32}) {
            // The pixmap writer reads past the rows of a 1-bit image: what it writes then is not repeatable.
            if (row.format == FIF_XPM && bpp == 1)
                continue;
            for (const QSize size : {QSize(97, 61), QSize(201, 113)}) {
                SCOPED_TRACE(std::string(row.itemText) + ", " + std::to_string(bpp) + " bits, " +
                             std::to_string(size.width()) + " wide");
                const FiBitmap source = images.make(size.width(), size.height(), bpp);
                const FiImage prepared = prepareImage(images.api(), source.get(), row.index);
                ASSERT_TRUE(prepared);
                ASSERT_TRUE(images.save(FREE_IMAGE_FORMAT(row.format), prepared.get(), saved, row.saveFlags));
                const QByteArray encoded = encodeImage(images.api(), source.get(), row.index, kDefaultQuality, scratch);
                EXPECT_FALSE(encoded.isEmpty());
                EXPECT_TRUE(encoded == contents(saved));
                EXPECT_FALSE(QFile::exists(scratch));
            }
        }
    }
}

TEST(ImagePrep, BoxedSizeKeepsProportionsAndRoundsHalvesToEven) {
    EXPECT_EQ(boxedSize(100, 50, 640, 480), QSize(640, 320));
    EXPECT_EQ(boxedSize(1000, 1000, 640, 480), QSize(480, 480));
    EXPECT_EQ(boxedSize(4, 1, 2, 2), QSize());  // a side rounding to no pixels gives no image
    EXPECT_EQ(boxedSize(0, 10, 640, 480), QSize());
    EXPECT_EQ(boxedSize(8, 5, 4, 100), QSize(4, 2));  // 2.5 rounds to the even 2
}

}  // namespace
