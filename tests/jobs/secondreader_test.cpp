// Files the image library refuses are read by the second reader: the BMPs of the common writers,
// HEIC and AVIF. They convert like any other file, and a decoder that crashes costs its file only.
#include "jobs/secondreader.h"
#include "jobs/outputformats.h"
#include "support/convjobfixture.h"
#include "support/samplefiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gmock/gmock.h>

namespace {

const QSize kSize(64, 48);

class SecondReaderTest : public ConvJobTest {
protected:
    // The picture every sample is made from, as an 8-bit PNG.
    QString writeSource() {
        const QString source = m_dir.filePath(QStringLiteral("source.png"));
        EXPECT_TRUE(images.save(FIF_PNG, m_source.get(), source));
        return source;
    }

    FiBitmap m_source = images.make(kSize.width(), kSize.height(), 24);
};

TEST_F(SecondReaderTest, RefusedBmpsConvertAtTheirSizeAndLookTheSame) {
    QString error;
    ASSERT_TRUE(writeBmpVariants(writeSource(), root(), &error)) << error.toStdString();
    ASSERT_TRUE(
        QFile::copy(VANTORIX_TEST_DATA_DIR "/" + QLatin1String(kPaletteV4Sample), path(kPaletteV4Sample)));
    QStringList names{QLatin1String(kPaletteV4Sample)};
    for (const BmpVariant& variant : refusedBmpVariants()) {
        names << QLatin1String(variant.name);
        EXPECT_FALSE(images.inspect(path(variant.name)).loaded)
            << variant.name << ": the library reads it itself";
    }
    host.options.formatIndex = 8;
    listRoot();
    const ConvJobResult result = runWithJobs(2);
    EXPECT_EQ(result.filesFailed, 0);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString output = path("Converted/" + name.section(u'.', 0, 0) + ".PNG");
        EXPECT_TRUE(logLines().contains(name + " is single image, processing..."));
        if (name == QLatin1String(kPaletteV4Sample)) {
            EXPECT_EQ(images.inspect(output).width, 127);
            continue;
        }
        // Rows upside down or channels swapped differ by 40 or more; a 16-colour palette by about 15.
        const double difference = meanDifference(images, output, m_source.get());
        EXPECT_GE(difference, 0);
        EXPECT_LT(difference, 24);
    }
}

TEST_F(SecondReaderTest, HeicAndAvifConvertToEveryFormat) {
    const QString source = writeSource();
    QString error;
    for (const char* name : {"from_phone.heic", "from_camera.avif"})
        ASSERT_TRUE(writeHeif(source, path(QLatin1String(name)), &error)) << error.toStdString();
    listRoot();
    for (int row = 0; row < kOutputFormatCount; ++row) {
        const OutputFormatRow* format = outputFormatAt(row);
        if (format->format == kAvifFormat)
            continue;  // the library reads no AVIF back
        SCOPED_TRACE(format->itemText);
        host.options.formatIndex = row;
        ASSERT_EQ(runWithJobs(2).filesFailed, 0);
        for (const char* name : {"from_phone", "from_camera"}) {
            const TestImages::Info out = images.inspect(
                path("Converted/" + QLatin1String(name) + u'.' + QLatin1String(format->extension)));
            EXPECT_TRUE(out.loaded);
            EXPECT_EQ(QSize(out.width, out.height), row == 2 ? QSize(32, 32) : kSize);
        }
        QDir(path("Converted")).removeRecursively();
    }
}

// Qt's BMP decoder leaves the rows a short file lacks as the memory held them. Read after pictures
// of the same size whose memory was all set bits, those rows must still come out blank (palette
// entry 0, black), not white.
TEST_F(SecondReaderTest, TheRowsAShortBmpLacksAreBlankWhateverTheMemoryHeld) {
    constexpr int kWidth = 127, kHeight = 64, kRowsHeld = 20, kRowBytes = 16;
    QImage white(kWidth, kHeight, QImage::Format_Mono);
    white.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    white.fill(1);
    ASSERT_TRUE(white.save(path("whole.bmp"), "BMP"));
    QFile whole(path("whole.bmp"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const qsizetype pixelsAt = qFromLittleEndian<quint32>(bytes.constData() + 10);
    writeText("short.bmp", bytes.left(pixelsAt + kRowsHeld * kRowBytes));
    ASSERT_FALSE(images.inspect(path("short.bmp")).loaded) << "the library reads it itself";
    const SecondReader reader(SecondReader::moduleIn(VANTORIX_PROGRAM_DIR "/"));
    ASSERT_TRUE(reader.read(images.api(), QFile::encodeName(path("whole.bmp")), 0));  // loads the module
    {
        std::vector<QImage> earlier;
        for (int i = 0; i < 8; ++i) {
            earlier.emplace_back(kWidth, kHeight, QImage::Format_Mono);
            earlier.back().fill(1);
        }
    }
    const FiBitmap picture = reader.read(images.api(), QFile::encodeName(path("short.bmp")), 0);
    ASSERT_TRUE(picture);
    for (int row = 0; row < kHeight; ++row) {
        const BYTE* pixel = images.api().GetScanLine(picture.get(), row);  // bottom row first
        ASSERT_EQ(pixel[FI_RGBA_GREEN], row < kRowsHeld ? 255 : 0) << "row " << row << " from the bottom";
    }
}

// The helper beside a reader module that crashes on the file named crash.heic, as a decoder would
// on a hostile file: the helper dies with that file, and the next file goes to its replacement.
TEST_F(SecondReaderTest, ADecoderCrashCostsThatFileOnly) {
    const QString program = m_dir.filePath(QStringLiteral("vantorix-imagework"));
    ASSERT_TRUE(QFile::copy(VANTORIX_PROGRAM_DIR "/vantorix-imagework", program));
    ASSERT_TRUE(QFile::copy(VANTORIX_CRASHING_READER, SecondReader::moduleIn(m_dir.path() + u'/')));
    ASSERT_TRUE(images.write(path("a.png"), 20, 10, 24, FIF_PNG));
    writeText("crash.heic", "no picture the image library knows");
    ASSERT_TRUE(images.write(path("e.png"), 20, 10, 24, FIF_PNG));
    host.options.formatIndex = 0;
    listRoot();
    ConvJob::Setup setup;
    setup.logPath = logPath();
    setup.jobs = 1 + 1;
    setup.helperProgram = program;
    const ConvJobResult result = ConvJob(host, setup).run();
    EXPECT_EQ(result.filesFailed, 1);
    EXPECT_TRUE(QFile::exists(path("Converted/a.BMP")));
    EXPECT_TRUE(QFile::exists(path("Converted/e.BMP")));
    const QStringList lines = logLines();
    const qsizetype crashed = lines.indexOf("Open image : " + path("crash.heic"));
    ASSERT_GE(crashed, 0);
    EXPECT_EQ(lines.value(crashed + 1), "Open image : " + path("e.png"))
        << "nothing more about the lost file";
}

// The image library hooks its own code into the shared TIFF library, which Qt's TIFF plugin (one of the
// second reader's) uses too: once a job's binding has gone, TIFFs still read and write in that process.
TEST(FreeImageBinding, TiffsStayReadableInTheProcessAfterTheBindingGoes) {
    QTemporaryDir dir;
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("before.tif")), "TIFF"));  // keeps libtiff loaded
    ASSERT_TRUE(FreeImageLibrary::bind(FreeImageLibrary::defaultCandidates({})));
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("a.tif")), "TIFF"));
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("a.tif"))).pixel(4, 3), red.pixel(4, 3));
}

}  // namespace
