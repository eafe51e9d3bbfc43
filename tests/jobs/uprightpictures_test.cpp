// Photos that record an EXIF orientation come out upright, with or without a box (a JPEG scaled into
// a box is decoded at a reduced scale first).
#include "support/convjobfixture.h"
#include "support/samplefiles.h"

#include <gtest/gtest.h>

namespace {

// The upright picture is wider than tall, so a turned orientation stores it as 40 by 64; both
// sides are even, so the half-size box is exactly 32 by 20.
const QSize kUpright(64, 40);
// RGBQUAD holds blue, green, red, reserved, so the quadrants read red top left, green top right,
// blue bottom left and white bottom right; four different colours mean any flip or turn puts a
// wrong colour in at least one quadrant.
const RGBQUAD kQuadrants[2][2] = {{{0, 0, 255, 0}, {0, 255, 0, 0}}, {{255, 0, 0, 0}, {255, 255, 255, 0}}};

// The split is at half of each side: for 64 by 40, x 31 and y 19 are still in the top left
// quadrant, while x 32 or y 20 cross into the next.
const RGBQUAD& quadrantAt(int x, int y, QSize size) {
    return kQuadrants[y < size.height() / 2 ? 0 : 1][x < size.width() / 2 ? 0 : 1];
}

// Where the pixel shown at (x, y) of the upright picture is stored under each orientation.
QPoint storedAt(int orientation, int x, int y) {
    // Trace for orientation 6: the upright top left (0, 0) maps to (0, 63), the bottom left corner
    // of the 40 by 64 stored picture.
    const int w = kUpright.width();
    const int h = kUpright.height();
    switch (orientation) {
        case 2:
            return {w - 1 - x, y};
        case 3:
            return {w - 1 - x, h - 1 - y};
        case 4:
            return {x, h - 1 - y};
        case 5:
            return {y, x};
        case 6:
            return {y, w - 1 - x};
        case 7:
            return {h - 1 - y, w - 1 - x};
        case 8:
            return {h - 1 - y, x};
        // Orientation 1 and any value outside 2 to 8 leave the pixel where it is.
        default:
            return {x, y};
    }
}

// The picture as a camera held that way stores it.
FiBitmap storedPicture(const TestImages& images, int orientation) {
    // Orientations 5 to 8 swap the two sides, because storedAt's mapping for them swaps x and y.
    const QSize size = orientation >= 5 ? kUpright.transposed() : kUpright;
    FiBitmap stored = images.own(images.api().Allocate(size.width(), size.height(), 24, 0, 0, 0));
    // Walking the upright coordinates and mapping each one out writes every stored pixel once,
    // because each case of storedAt maps one to one.
    for (int y = 0; y < kUpright.height(); ++y) {
        for (int x = 0; x < kUpright.width(); ++x) {
            const QPoint at = storedAt(orientation, x, y);
            RGBQUAD colour = quadrantAt(x, y, kUpright);
            // FreeImage keeps its bottom row first, so a top-down row y is written to scan line
            // height - 1 - y.
            images.api().SetPixelColor(stored.get(), unsigned(at.x()), unsigned(size.height() - 1 - at.y()),
                                       &colour);
        }
    }
    return stored;
}

// Each quadrant's middle shows its colour, give or take what JPEG does to it.
void expectUpright(const TestImages& images, const QString& path, QSize size) {
    const QByteArray name = QFile::encodeName(path);
    // The converted files are PNGs, so they are loaded as PNG whatever the source was.
    const FiBitmap image = images.own(images.api().Load(FIF_PNG, name.constData(), 0));
    ASSERT_TRUE(image);
    // The size is checked before any pixel, so a wrong box fails here rather than as colour
    // mismatches.
    ASSERT_EQ(QSize(int(images.api().GetWidth(image.get())), int(images.api().GetHeight(image.get()))), size);
    for (int qy : {1, 3}) {
        for (int qx : {1, 3}) {
            // Sampling at a quarter and three quarters of each side hits the middle of each
            // quadrant, away from the edges that JPEG and scaling blur; for 32 by 20 that is x 8
            // and 24, y 5 and 15.
            const int x = size.width() * qx / 4;
            const int y = size.height() * qy / 4;
            RGBQUAD got{};
            images.api().GetPixelColor(image.get(), unsigned(x), unsigned(size.height() - 1 - y), &got);
            // The expected colour is taken from the output's own size, since the quadrant split
            // moves with it.
            const RGBQUAD& want = quadrantAt(x, y, size);
            EXPECT_NEAR(got.rgbRed, want.rgbRed, 40) << x << "," << y;
            EXPECT_NEAR(got.rgbGreen, want.rgbGreen, 40) << x << "," << y;
            EXPECT_NEAR(got.rgbBlue, want.rgbBlue, 40) << x << "," << y;
        }
    }
}

class UprightPictures : public ConvJobTest {};

TEST_F(UprightPictures, EveryOrientationComesOutUprightWithAndWithoutABox) {
    // Eight JPEGs are written, each holding the turned pixels and its orientation tag.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const FiBitmap stored = storedPicture(images, orientation);
        ASSERT_TRUE(writeJpegWithOrientation(images, stored.get(), orientation,
                                             path(QStringLiteral("turned%1.jpg").arg(orientation))));
    }
    // Index 8 is the row whose output is read back here as .PNG files.
    host.options.formatIndex = 8;
    const struct {
        bool keepSize;
        QSize expected;
    } boxes[] = {{true, kUpright}, {false, kUpright / 2}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.keepSize ? "sizes kept" : "in a box of half the size");
        host.options.keepSize = box.keepSize;
        // The box text is set in both passes; with keepSize on, the expected size stays 64 by 40,
        // so the box must not apply.
        host.options.widthText = QString::number(kUpright.width() / 2);
        host.options.heightText = QString::number(kUpright.height() / 2);
        // The root is listed after all eight files exist, so the job sees every one of them.
        listRoot();
        const ConvJobResult result = runWithJobs(2);
        EXPECT_EQ(result.filesFailed, 0);
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(orientation);
            expectUpright(images, path(QStringLiteral("Converted/turned%1.PNG").arg(orientation)),
                          box.expected);
        }
    }
}

}  // namespace
