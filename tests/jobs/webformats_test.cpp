// WebP and AVIF: every depth comes out at 8 bits a channel, its alpha kept, its pixels as the
// reference decoder reads the source within what the lossy encoders change, in one process and in the
// helpers. The quality of the lossy rows reaches their writers in both.
#include "jobs/outputformats.h"
#include "support/convjobfixture.h"
#include "support/referencepixels.h"
#include "support/toolprocess.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QSize kSize(64, 48);

// The mean difference of the colour channels over the pixels opaque in want, and the number of pixels
// whose alpha lies on the other side of the middle.
struct Difference {
    double meanColour = 0;
    int alphaFlipped = 0;
};

Difference differenceOf(const QByteArray& got, const QByteArray& want) {
    Difference d;
    qint64 sum = 0;
    qint64 counted = 0;
    for (qsizetype at = 0; at + 3 < want.size(); at += 4) {
        d.alphaFlipped += (quint8(got[at + 3]) < 128) != (quint8(want[at + 3]) < 128);
        if (quint8(want[at + 3]) < 255)
            continue;
        for (int c = 0; c < 3; ++c)
            sum += std::abs(int(quint8(got[at + c])) - int(quint8(want[at + c])));
        counted += 3;
    }
    d.meanColour = counted ? double(sum) / double(counted) : 0;
    return d;
}

class WebFormats : public ConvJobTest {
protected:
    // ImageMagick reads AVIF without its alpha: libheif's own decoder reads it first.
    QByteArray pixelsOf(const QString& file) {
        if (!file.endsWith(QLatin1String(".AVIF")))
            return referenceRgba(file);
        QString error;
        const QString decoded = file + QStringLiteral(".png");
        EXPECT_TRUE(runTool(QStringLiteral("/usr/bin/heif-convert"), {file, decoded}, nullptr, &error))
            << error.toStdString();
        return referenceRgba(decoded);
    }
};

// A photo's colour profile goes along into both rows.
TEST_F(WebFormats, EveryDepthComesOutAtEightBitsWithItsAlpha) {
    const int w = kSize.width();
    const int h = kSize.height();
    ASSERT_TRUE(images.save(FIF_PNG, images.make(w, h, 24).get(), path("rgb24.png")));
    ASSERT_TRUE(images.save(FIF_PNG, images.make(w, h, 32).get(), path("rgba32.png")));
    ASSERT_TRUE(images.save(FIF_PNG, images.makeDeepColour(FIT_RGB16, w, h).get(), path("rgb48.png")));
    ASSERT_TRUE(images.save(FIF_PNG, images.makeDeepColour(FIT_RGBA16, w, h).get(), path("rgba64.png")));
    listRoot();
    host.options.programFolder = VANTORIX_PROGRAM_DIR "/";  // the AVIF writer lives in the reader module
    const struct {
        int formatIndex;
        const char* extension;
    } rows[] = {{14, "WEBP"}, {15, "AVIF"}};
    for (const auto& row : rows) {
        for (const int jobs : {1, 2}) {
            host.options.formatIndex = row.formatIndex;
            EXPECT_EQ(runWithJobs(jobs).filesFailed, 0) << row.extension;
            for (const char* source : {"rgb24.png", "rgba32.png", "rgb48.png", "rgba64.png"}) {
                SCOPED_TRACE(QStringLiteral("%1 as %2, %3 job(s)")
                                 .arg(source)
                                 .arg(row.extension)
                                 .arg(jobs)
                                 .toStdString());
                const QString name = QString::fromLatin1(source).section(u'.', 0, 0);
                const QString out = path(QStringLiteral("Converted/%1.%2").arg(name, row.extension));
                const QByteArray got = pixelsOf(out);
                const QByteArray want = referenceRgba(path(QString::fromLatin1(source)));
                ASSERT_EQ(got.size(), want.size());
                const Difference d = differenceOf(got, want);
                EXPECT_LT(d.meanColour, 4.0);
                EXPECT_EQ(d.alphaFlipped, 0);
            }
            QDir(path("Converted")).removeRecursively();
        }
    }
}

// A lower quality gives a smaller file, the same in one process and in the helpers; lossless WebP
// keeps every pixel.
TEST_F(WebFormats, TheQualityReachesEachLossyWriter) {
    ASSERT_TRUE(
        images.save(FIF_PNG, images.make(kSize.width(), kSize.height(), 24).get(), path("rgb24.png")));
    listRoot();
    host.options.programFolder = VANTORIX_PROGRAM_DIR "/";
    const struct {
        int formatIndex;
        const char* extension;
    } rows[] = {{3, "JPG"}, {14, "WEBP"}, {15, "AVIF"}};
    const QString out = path("Converted/rgb24.%1");
    for (const auto& row : rows) {
        host.options.formatIndex = row.formatIndex;
        QList<qint64> sizes;
        for (const int quality : {10, kDefaultQuality, 100}) {
            host.options.quality = quality;
            QList<QByteArray> files;
            for (const int jobs : {1, 2}) {
                EXPECT_EQ(runWithJobs(jobs).filesFailed, 0);
                QFile file(out.arg(row.extension));
                files << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
                file.remove();
            }
            EXPECT_EQ(files[0], files[1]) << row.extension << " at " << quality;
            sizes << files[0].size();
        }
        EXPECT_LT(sizes[0], sizes[1]) << row.extension;
        EXPECT_LT(sizes[1], sizes[2]) << row.extension;
    }
    host.options.formatIndex = 14;
    host.options.quality = kLosslessQuality;
    EXPECT_EQ(runWithJobs(2).filesFailed, 0);
    EXPECT_EQ(firstDifference(referenceRgba(out.arg("WEBP")), referenceRgba(path("rgb24.png")), 0),
              QString());
}

}  // namespace
