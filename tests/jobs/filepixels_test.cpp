// Pictures whose files the image library reads in its own way (low-depth grey PNGs with a
// transparent grey or a gamma, premultiplied or grey and alpha TIFFs, tiled CMYK TIFFs, palette TIFFs,
// icons with a mask) or refuses (grey and alpha Targa files, 16-bit SGI images, 16-colour PCX files,
// plain bitmaps without spaces, 2-bit BMPs, tiled TIFFs of separate planes) come out of a conversion to
// PNG with the pixels a reference decoder reads from the source.
#include "support/convjobfixture.h"
#include "support/handmadeimages.h"
#include "support/referencepixels.h"
#include "support/samplefiles.h"
#include "support/toolprocess.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

const QString kConvert = QStringLiteral("/usr/bin/convert");

QList<int> levels(int depth, int count) {
    QList<int> samples;
    for (int i = 0; i < count; ++i)
        samples << i % (1 << depth);
    return samples;
}

struct PictureCase {
    const char* name;
    std::function<bool(const QString& path, QString* error)> make;
    QStringList reading;        // how ImageMagick reads the source as the reference
    const char* referenceFile;  // another file of the root read as the reference; null for the source
    int tolerance;
};

std::function<bool(const QString&, QString*)> greyPng(int depth, int transparent, int gamma) {
    return [=](const QString& path, QString*) {
        return writeGreyPng(path, depth, levels(depth, 16), transparent, gamma);
    };
}

std::function<bool(const QString&, QString*)> magick(const QStringList& arguments) {
    return [=](const QString& path, QString* error) {
        return runTool(kConvert, arguments + QStringList{path}, nullptr, error);
    };
}

std::function<bool(const QString&, QString*)> copyOfSample(const char* name) {
    return [=](const QString& path, QString*) {
        return QFile::copy(VANTORIX_TEST_DATA_DIR "/" + QLatin1String(name), path);
    };
}

std::function<bool(const QString&, QString*)> handmade(const QByteArray& bytes) {
    return [=](const QString& path, QString*) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
}

// Writes source to path, and reference beside it as referenceName.
std::function<bool(const QString&, QString*)> handmadePair(const QByteArray& source,
                                                           const char* referenceName,
                                                           const QByteArray& reference) {
    return [=](const QString& path, QString* error) {
        const QString beside = QFileInfo(path).dir().filePath(QLatin1String(referenceName));
        return handmade(reference)(beside, error) && handmade(source)(path, error);
    };
}

// The reference decoder misreads grey and alpha Targa files, so it reads their samples raw instead:
// the Targa file goes to path, and the same samples, as a PNG, beside it as kGreyAlphaReference.
const QSize kGreyAlphaSize(24, 5);
const char* const kGreyAlphaReference = "grey_alpha_reference.png";
std::function<bool(const QString&, QString*)> greyAlphaTga(bool rle, bool topDown) {
    return [=](const QString& path, QString* error) {
        const QString raw = path + QStringLiteral(".graya");
        const QString reference = QFileInfo(path).dir().filePath(QLatin1String(kGreyAlphaReference));
        const QString size = QStringLiteral("%1x%2").arg(kGreyAlphaSize.width()).arg(kGreyAlphaSize.height());
        return handmade(handmadeGreyAlpha(kGreyAlphaSize))(raw, error) &&
               runTool(kConvert, {"-size", size, "-depth", "8", "graya:" + raw, reference}, nullptr, error) &&
               handmade(handmadeGreyAlphaTga(kGreyAlphaSize, rle, topDown))(path, error);
    };
}

const QStringList kAssociated{"-define", "tiff:alpha=associated"};
const QStringList kCmykTiles{"-size", "128x128", "gradient:red-blue",       "-colorspace", "CMYK", "-depth",
                             "8",     "-define", "tiff:tile-geometry=64x64"};
// Two rows of the same greys, the second half transparent: one alpha per grey would not hold them.
const QStringList kGreyTwoAlphas{"-size",     "16x1",     "gradient:black-white",
                                 "(",         "+clone",   "-alpha",
                                 "set",       "-channel", "A",
                                 "-evaluate", "set",      "50%",
                                 "+channel",  ")",        "-alpha",
                                 "set",       "-append",  "-colorspace",
                                 "Gray",      "-depth",   "8"};

const QList<PictureCase> kCases{
    {"grey1_clear_white.png", greyPng(1, 1, 0), {}, nullptr, 0},
    {"grey2_clear_level2.png", greyPng(2, 2, 0), {}, nullptr, 0},
    {"grey4_clear_level9.png", greyPng(4, 9, 0), {}, nullptr, 0},
    {"grey8_clear_level9.png", greyPng(8, 9, 0), {}, nullptr, 0},
    // ImageMagick keeps the stored samples of a grey file it is told is plain (not linear) grey.
    {"grey4_gamma1.png", greyPng(4, -1, 100000), {"-set", "colorspace", "Gray"}, nullptr, 0},
    {"rgba_associated.tif",
     magick(QStringList{"-size", "16x2", "gradient:rgba(255,0,0,1)-rgba(0,0,255,0.04)", "-depth", "8"} +
            kAssociated),
     {},
     nullptr,
     1},
    {"rgba16_associated.tif",
     magick(QStringList{"-size", "16x2", "gradient:rgba(255,0,0,1)-rgba(0,0,255,0.04)", "-depth", "16"} +
            kAssociated),
     {},
     nullptr,
     1},
    {"grey_alpha_associated.tif",
     magick(QStringList{"-size", "16x2", "gradient:graya(0,1)-graya(255,0.3)", "-depth", "8"} + kAssociated),
     {},
     nullptr,
     1},
    {"grey_alpha_unassociated.tif",
     magick(kGreyTwoAlphas + QStringList{"-define", "tiff:alpha=unassociated"}),
     {},
     nullptr,
     0},
    {"cmyk_tiles.tif", magick(kCmykTiles), {"-colorspace", "sRGB"}, nullptr, 1},
    // The same inks stored as JPEG tiles: what JPEG changes, against the uncompressed tiles.
    {"cmyk_jpeg_tiles.tif",
     magick(kCmykTiles + QStringList{"-compress", "JPEG", "-quality", "98"}),
     {"-colorspace", "sRGB"},
     "cmyk_tiles.tif",
     8},
    // The library invents a transparency table, whose first entry it never sets, for these pages.
    {"palette_pages.tiff", copyOfSample("palette_pages.tiff"), {"-delete", "1--1"}, nullptr, 1},
    // The library leaves out the AND mask of icons below 32 bits.
    {"masked_1bit.ico", copyOfSample("masked_1bit.ico"), {}, nullptr, 0},
    {"grey_alpha_rle_bottom_up.tga", greyAlphaTga(true, false), {}, kGreyAlphaReference, 0},
    {"grey_alpha_top_down.tga", greyAlphaTga(false, true), {}, kGreyAlphaReference, 0},
    {"rgba16_rle.sgi", handmade(handmadeSgi16Rle(QSize(21, 6))), {}, nullptr, 1},
    {"rgba16_verbatim.sgi",
     magick({"-size", "16x3", "gradient:rgba(255,0,0,1)-rgba(0,0,255,0.3)", "-depth", "16", "-compress",
             "None"}),
     {},
     nullptr,
     1},
    {"sixteen_colours.pcx", handmade(handmadePcx16(QSize(37, 11))), {}, nullptr, 0},
    // Rows need not end where lines do: a line break in the middle of a row, none at its end.
    {"packed_digits.pbm", handmade("P1\n# no spaces\n5 3\n0100\n11101\n011001\n"), {}, nullptr, 0},
    // The reference decoder refuses two bits a pixel: the same picture at eight is the reference.
    {"four_colours_2bit.bmp",
     handmadePair(handmadeFourColourBmp(QSize(13, 5), 2), "four_colours_8bit.bmp",
                  handmadeFourColourBmp(QSize(13, 5), 8)),
     {},
     "four_colours_8bit.bmp",
     0},
    {"rgba16_planar_tiles.tif",
     magick({"-size", "40x24", "gradient:rgba(255,0,0,1)-rgba(0,0,255,0.04)", "-depth", "16", "-define",
             "tiff:tile-geometry=16x16", "-interlace", "Plane"}),
     {},
     nullptr,
     1},
};

// The job of this process also binds the reader module, as the program's own does.
class FilePixels : public ConvJobTest {
protected:
    FilePixels() { host.options.programFolder = QStringLiteral(VANTORIX_PROGRAM_DIR "/"); }
};

TEST_F(FilePixels, ConvertedPngHoldsThePixelsOfTheSource) {
    for (const PictureCase& picture : kCases) {
        QString error;
        ASSERT_TRUE(picture.make(path(picture.name), &error)) << picture.name << ": " << qPrintable(error);
    }
    host.options.formatIndex = 8;
    listRoot();
    for (int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        const ConvJobResult result = runWithJobs(jobs);
        EXPECT_EQ(result.filesFailed, 0);
        for (const PictureCase& picture : kCases) {
            SCOPED_TRACE(picture.name);
            QString error;
            const QString source = path(picture.referenceFile ? picture.referenceFile : picture.name);
            const QByteArray want = referenceRgba(source, picture.reading, &error);
            ASSERT_FALSE(want.isEmpty()) << qPrintable(error);
            const QString output =
                path(QStringLiteral("Converted/") + QString(picture.name).section(u'.', 0, 0) + ".PNG");
            EXPECT_EQ(firstDifference(referenceRgba(output, {}, &error), want, picture.tolerance), QString())
                << qPrintable(error);
        }
    }
}

}  // namespace

namespace {

// A file cut short keeps the pixels it holds; those it lacks are blank, in every run.
TEST_F(FilePixels, ShortFileKeepsWhatItHoldsAndIsBlankBeyond) {
    const int kept = 2 * kGreyAlphaSize.width() + 3;
    const QByteArray whole = handmadeGreyAlphaTga(kGreyAlphaSize, false, true);
    ASSERT_TRUE(handmade(whole.left(whole.size() - handmadeGreyAlpha(kGreyAlphaSize).size() + 2 * kept))(
        path("cut_short.tga"), nullptr));
    QByteArray want;
    const QByteArray samples = handmadeGreyAlpha(kGreyAlphaSize);
    for (int i = 0; i < kGreyAlphaSize.width() * kGreyAlphaSize.height(); ++i) {
        const char grey = i < kept ? samples[2 * i] : '\0';
        want.append(3, grey).append(i < kept ? samples[2 * i + 1] : '\0');
    }
    host.options.formatIndex = 8;
    listRoot();
    for (int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        EXPECT_EQ(runWithJobs(jobs).filesFailed, 0);
        QString error;
        EXPECT_EQ(firstDifference(referenceRgba(path("Converted/cut_short.PNG"), {}, &error), want, 0),
                  QString())
            << qPrintable(error);
    }
}

// The library copies a page's profile after it has read the EXIF directory, which can give the
// profile's memory back; the profile written is the file's own, in every run.
TEST_F(FilePixels, TiffProfileComesThroughAsTheFileHoldsIt) {
    const QByteArray profile = smallRgbProfile();
    ASSERT_TRUE(writeTiffWithExifAndProfile(path("profiled.tif"), profile));
    host.options.formatIndex = 8;
    listRoot();
    for (int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        EXPECT_EQ(runWithJobs(jobs).filesFailed, 0);
        EXPECT_EQ(pngProfile(path("Converted/profiled.PNG")), profile);
        QString error;
        EXPECT_EQ(firstDifference(referenceRgba(path("Converted/profiled.PNG"), {}, &error),
                                  referenceRgba(path("profiled.tif"), {}, &error), 0),
                  QString());
    }
}

}  // namespace
