// The delivered img_ext.lst names only types the conversion can open: every entry loads a sample.
#include "core/imageextensions.h"
#include "jobs/secondreader.h"
#include "support/qtprinters.h"
#include "support/samplefiles.h"
#include "support/testimages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Samples of the types FreeImage reads but cannot write, shipped with the tests.
const QMap<QString, QString> kShipped{
    {".PCX", "bilevel_447x144.pcx"},
    {".RAS", "sun_raster_128.ras"},
    {".SGI", "sgi_rle_128.sgi"},
    {".DDS", "directdraw_128.dds"},
};

// Types only the second reader opens; their samples come from libheif's encoder.
const QStringList kSecondReaderTypes{".AVIF", ".HEIC", ".HEIF"};

// Each entry must be lower case, start with a dot and have no surrounding spaces. HEIF-family
// types are encoded with libheif and must be readable by the second reader. Types FreeImage only
// reads use shipped samples. Every other type is written by FreeImage, in the format it derives
// from the name, and then inspected.
TEST(ImageExtensionList, EveryListedExtensionLoadsASampleOfItsType) {
    TestImages images;
    const ImageExtensions list = ImageExtensions::load(VANTORIX_PROGRAM_DIR "/img_ext.lst");
    // At least 14 entries must be listed.
    ASSERT_GE(list.entries().size(), 14);
    QTemporaryDir dir;
    const FiBitmap picture = images.make(32, 32, 24);
    const SecondReader secondReader(SecondReader::moduleIn(VANTORIX_PROGRAM_DIR "/"));
    for (const QString& entry : list.entries()) {
        SCOPED_TRACE(entry.toStdString());
        ASSERT_TRUE(entry.startsWith(u'.') && entry == entry.toLower() && entry.trimmed() == entry);
        const QString ext = entry.toUpper();
        QString sample = dir.filePath("sample" + entry);
        if (kSecondReaderTypes.contains(ext)) {
            const QString png = dir.filePath("heif-source.png");
            QString error;
            ASSERT_TRUE(images.save(FIF_PNG, picture.get(), png) && writeHeif(png, sample, &error))
                << error.toStdString();
            // These types are checked through the second reader only; continue skips the FreeImage
            // inspection below.
            EXPECT_TRUE(secondReader.read(images.api(), QFile::encodeName(sample), 0));
            continue;
        }
        if (kShipped.contains(ext)) {
            sample = VANTORIX_TEST_DATA_DIR "/" + kShipped.value(ext);
        } else {
            const QByteArray name = QFile::encodeName(sample);
            const FREE_IMAGE_FORMAT format = images.api().GetFIFFromFilename(name.constData());
            ASSERT_NE(format, FIF_UNKNOWN);
            // WBMP gets a fresh 1-bit image and XPM a fresh 24-bit one. Every other type gets a
            // clone of the shared picture.
            FiBitmap source = format == FIF_WBMP || format == FIF_XPM
                                  ? images.make(32, 32, format == FIF_WBMP ? 1 : 24)
                                  : images.own(images.api().Clone(picture.get()));
            FiBitmap eight = images.own(images.api().ColorQuantize(picture.get(), FIQ_WUQUANT));
            // GIF is saved from the 8-bit quantized copy; every other format uses source.
            ASSERT_TRUE(images.save(format, format == FIF_GIF ? eight.get() : source.get(), sample));
        }
        EXPECT_TRUE(images.inspect(sample).loaded);
    }
}

TEST(ImageExtensionList, LinesAreSplitAtAnyLineEndAndComparedWithoutCase) {
    // CRLF, a lone CR and a lone LF each end a line.
    EXPECT_EQ(ImageExtensions::splitLines(".a\r\n.b\r.c\n.d"), (QStringList{".a", ".b", ".c", ".d"}));
    // A blank line yields an empty entry, but the final line end adds none; empty input gives no
    // lines.
    EXPECT_EQ(ImageExtensions::splitLines(".a\n\n"), (QStringList{".a", ""}));
    EXPECT_TRUE(ImageExtensions::splitLines("").isEmpty());

    // ".tif " keeps its space and "" stays an entry. The lookups below show case being ignored and
    // nothing being trimmed.
    const ImageExtensions list(QStringList{".jpg", ".Png", ".tif ", ""});
    EXPECT_TRUE(list.contains(".JPG"));
    EXPECT_TRUE(list.contains(".png"));
    EXPECT_FALSE(list.contains(".TIF"));  // entries are not trimmed
    EXPECT_TRUE(list.contains(""));       // an empty line matches names without an extension
    // A default list holds no entries, so it does not contain even "".
    EXPECT_FALSE(ImageExtensions().contains(""));
    // The extension is taken after the last dot, upper-cased; a name without a dot gives "".
    EXPECT_EQ(upperExtension("photo.final.jpg"), ".JPG");
    EXPECT_EQ(upperExtension("README"), "");
}

}  // namespace
