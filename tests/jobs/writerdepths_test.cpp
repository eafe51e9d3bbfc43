// Pictures of every depth come out as the reference decoder shows the source, in every writer that keeps
// the picture as it is: 16- and 32-bit BMPs of each layout, 16-bit TGAs with and without their alpha bit,
// TGAs stored bottom row first, 16-bit-a-channel PNGs.
#include "jobs/outputformats.h"
#include "support/convjobfixture.h"
#include "support/handmadeimages.h"
#include "support/referencepixels.h"
#include "support/toolprocess.h"

#include <gtest/gtest.h>

namespace {

const QSize kSize(7, 5);  // odd width: every row of 16 and 24 bits is padded

class WriterDepths : public ConvJobTest {
protected:
    void writeFile(const QString& name, const QByteArray& bytes) { writeText(name, bytes); }

    // A 16-bit grey ramp over part of the range only, so a stretch to full contrast shows.
    FiBitmap greyPart() const {
        FiBitmap grey =
            images.own(images.api().AllocateT(FIT_UINT16, kSize.width(), kSize.height(), 16, 0, 0, 0));
        for (int y = 0; y < kSize.height(); ++y) {
            auto* line = reinterpret_cast<quint16*>(images.api().GetScanLine(grey.get(), y));
            for (int x = 0; x < kSize.width(); ++x)
                line[x] = quint16(3000 + 5000 * x + 700 * y);
        }
        return grey;
    }

    void writeSources() {
        writeFile("rgb32.bmp", handmadeBmp(kSize, {32, {}}));  // the fourth byte left zero
        writeFile("bgr32masks.bmp", handmadeBmp(kSize, {32, {0xFF, 0xFF00, 0xFF0000, 0}}));
        writeFile("rgba32masks.bmp", handmadeBmp(kSize, {32, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, 108}));
        writeFile("rgb555.bmp", handmadeBmp(kSize, {16, {}}));
        writeFile("rgb565.bmp", handmadeBmp(kSize, {16, {0xF800, 0x07E0, 0x001F, 0}}));
        writeFile("rgb16.tga", handmadeTga16(kSize, 0));
        writeFile("rgba16.tga", handmadeTga16(kSize, 1));
        writeFile("rgba16eight.tga", handmadeTga16(kSize, 8));
        writeFile("rgba16rle.tga", handmadeTga16(kSize, 1, true));
        const int w = kSize.width();
        ASSERT_TRUE(images.write(path("one.bmp"), w, kSize.height(), 1, FIF_BMP));
        const int h = kSize.height();
        ASSERT_TRUE(images.save(FIF_PNG, images.makeDeepColour(FIT_RGB16, w, h).get(), path("rgb48.png")));
        ASSERT_TRUE(images.save(FIF_PNG, images.makeDeepColour(FIT_RGBA16, w, h).get(), path("rgba64.png")));
        ASSERT_TRUE(images.save(FIF_PNG, greyPart().get(), path("grey16.png")));
        // Targa pictures as most writers store them: bottom row first.
        QString error;
        for (const char* target : {"rgb24bottomup.tga", "greybottomup.tga"}) {
            const QStringList grey = QLatin1String(target).startsWith(QLatin1String("grey"))
                                         ? QStringList{"-colorspace", "Gray"}
                                         : QStringList{};
            ASSERT_TRUE(runTool("/usr/bin/convert",
                                QStringList{path("rgb48.png"), "-depth", "8"} + grey +
                                    QStringList{path(QLatin1String(target))},
                                nullptr, &error))
                << error.toStdString();
        }
    }
};

TEST_F(WriterDepths, EveryDepthComesOutAsTheReferenceReadsTheSource) {
    writeSources();
    listRoot();
    host.options.programFolder = VANTORIX_PROGRAM_DIR "/";  // the second reader takes the version 4 header
    const struct {
        int formatIndex;
        const char* extension;
        bool keepsAlpha;
    } writers[] = {
        {0, "BMP", true}, {8, "PNG", true}, {11, "TGA", true}, {12, "TIF", true}, {13, "XPM", false}};
    for (const auto& writer : writers) {
        host.options.formatIndex = writer.formatIndex;
        EXPECT_EQ(runWithJobs(2).filesFailed, 0) << writer.extension;
        for (const QString& source : filesBelow(root())) {
            if (source.contains(u'/'))
                continue;
            const QString out = path("Converted/" + source.section(u'.', 0, 0) + u'.' + writer.extension);
            SCOPED_TRACE((source + QStringLiteral(" as ") + writer.extension).toStdString());
            const QByteArray want = referenceRgba(path(source));
            ASSERT_EQ(want.size(), kSize.width() * kSize.height() * 4);
            // 16 bits to 8 and 5 bits to 8 round either way; XPM stores no alpha.
            EXPECT_EQ(firstDifference(referenceRgba(out), want, 1, writer.keepsAlpha), QString());
            EXPECT_TRUE(logLines().contains("Converted image saved to : " + out));
        }
    }
}

}  // namespace
