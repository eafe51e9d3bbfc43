// What the conversion writes: sizes, depths and formats of the outputs, the single TIFF, and saves
// that fail without losing the file they would have replaced.
#include "jobs/outputformats.h"
#include "support/convjobfixture.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

using ::testing::ElementsAreArray;

namespace {

// Returns up to the first `bytes` bytes of a file, or an empty array when it cannot be opened, so
// a missing output fails the signature checks below.
QByteArray head(const QString& path, int bytes) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

class Conversion : public ConvJobTest {};

// One resize case: the source size, the box as typed in the width and height fields, the units
// index, and the size the output should have. An expected height of 0 means no output is written
// at all.
struct BoxCase {
    QSize source;
    const char* width;
    const char* height;
    int units;
    QSize expected;
};

// Each case draws a box from the width and height text and shrinks or enlarges the source by the
// smaller of the two ratios. For example 100 x 50 into 640 x 480 takes min(6.4, 9.6) = 6.4 and
// gives 640 x 320. 300 x 200 into a 144 x 72 pixel box takes min(0.48, 0.36) and gives 108 x 72.
// The 4 x 1 case takes 0.5 and gives 2 x 0.5, which rounds to a height of 0.
TEST_F(Conversion, ScalesIntoTheBoxKeepingProportions) {
    const BoxCase cases[] = {
        {{100, 50}, "640", "480", 0, {640, 320}},  // enlarged until the width fills the box
        {{4000, 3000}, "640", "480", 0, {640, 480}},
        {{1000, 1000}, "640", "480", 0, {480, 480}},
        {{640, 480}, "640", "480", 0, {640, 480}},  // resampled though it already fits
        {{300, 200}, "2", "1", 1, {108, 72}},       // inches: 144 x 72 pixels
        {{90, 10}, "2.5", "1", 2, {70, 8}},         // centimetres: 70 x 28; 10 x 70/90 = 7.78
        {{3, 1}, "5", "5", 0, {5, 2}},              // 1 x 5/3 = 1.67
        {{4, 1}, "2", "2", 0, {2, 0}},              // rounds to no pixels: nothing written
    };
    // Sizes are not kept, so every case goes through the box, and each output lands in
    // Converted/in.PNG.
    host.options.keepSize = false;
    host.options.formatIndex = 8;
    for (const BoxCase& c : cases) {
        // The root is emptied and relisted each round, so the previous case's in.png and output
        // cannot be inspected in place of this one's.
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
        ASSERT_TRUE(images.write(path("in.png"), c.source.width(), c.source.height(), 32, FIF_PNG));
        listRoot();
        host.options.widthText = QLatin1String(c.width);
        host.options.heightText = QLatin1String(c.height);
        host.options.sizeUnits = c.units;
        run();
        const TestImages::Info out = images.inspect(path("Converted/in.PNG"));
        SCOPED_TRACE(QStringLiteral("%1x%2 into %3x%4")
                         .arg(c.source.width())
                         .arg(c.source.height())
                         .arg(c.width, c.height)
                         .toStdString());
        // A zero-height result means the save is refused, and the log gives the reason against the
        // output path.
        if (c.expected.height() == 0) {
            EXPECT_FALSE(out.loaded);
            EXPECT_TRUE(logLines().contains("Saving image fail : " + path("Converted/in.PNG") +
                                            " (no image could be made of it)"));
            continue;
        }
        EXPECT_EQ(QSize(out.width, out.height), c.expected);
        // The source is 32 bits, but every resized output is 24 bits.
        EXPECT_EQ(out.bpp, 24);
    }
}

// One output row: its index, the file it should write, the depth and size read back, and its
// leading signature. A depth of 0 marks a row whose output the image library cannot read back.
struct FormatCase {
    int index;
    const char* file;
    int bpp;
    QSize size;
    const char* magic;  // the first bytes, where the format has a fixed signature
};

// A 40 x 30 source with an alpha channel, sizes kept.
TEST_F(Conversion, EveryFormatRowWritesWhatItNames) {
    // The PBM, PGM and PPM rows come in plain-text (P1, P2, P3) and binary (P4, P5, P6) pairs that
    // write the same file name. ICO comes out 32 x 32 whatever the source, and GIF and ICO drop to
    // 8 bits.
    const FormatCase cases[] = {
        {0, "in.BMP", 32, {40, 30}, "BM"},
        {1, "in.GIF", 8, {40, 30}, "GIF8"},
        {2, "in.ICO", 8, {32, 32}, ""},
        {3, "in.JPG", 24, {40, 30}, "\xff\xd8"},
        {4, "in.PBM", 1, {40, 30}, "P1"},
        {5, "in.PBM", 1, {40, 30}, "P4"},
        {6, "in.PGM", 8, {40, 30}, "P2"},
        {7, "in.PGM", 8, {40, 30}, "P5"},
        {8, "in.PNG", 32, {40, 30}, "\x89PNG"},
        {9, "in.PPM", 24, {40, 30}, "P3"},
        {10, "in.PPM", 24, {40, 30}, "P6"},
        {11, "in.TGA", 32, {40, 30}, ""},
        {12, "in.TIF", 32, {40, 30}, "II*"},
        {13, "in.XPM", 24, {40, 30}, "/* XPM */"},  // alpha dropped; read back as 24 bits
        {14, "in.WEBP", 32, {40, 30}, "RIFF"},
        {15, "in.AVIF", 0, {}, ""},  // the library reads no AVIF: its box names it
    };
    ASSERT_TRUE(images.write(path("in.png"), 40, 30, 32, FIF_PNG));
    listRoot();
    host.options.programFolder = VANTORIX_PROGRAM_DIR "/";  // the AVIF writer lives in the reader module
    // The table must cover every output row, so adding a row to the format list without a case
    // here fails at once.
    ASSERT_EQ(std::size(cases), size_t(kOutputFormatCount));
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(outputFormatAt(c.index)->itemText);
        // Clearing Converted keeps the second row of each PBM, PGM or PPM pair from passing on the
        // first row's file.
        QDir(path("Converted")).removeRecursively();
        host.options.formatIndex = c.index;
        run();
        const QString out = path(QStringLiteral("Converted/") + QLatin1String(c.file));
        EXPECT_TRUE(logLines().contains("Converted image saved to : " + out));
        if (c.bpp == 0) {
            // An AVIF file is checked by bytes 4 to 11 only: the size of the first box, then its
            // type "ftyp" and the brand "avif".
            EXPECT_EQ(head(out, 12).mid(4), "ftypavif");
            continue;
        }
        const TestImages::Info info = images.inspect(out);
        ASSERT_TRUE(info.loaded);
        EXPECT_EQ(info.bpp, c.bpp);
        EXPECT_EQ(QSize(info.width, info.height), c.size);
        EXPECT_TRUE(head(out, 16).startsWith(QByteArray(c.magic)));
    }
}

// The ramp is 256 x 1 pixels and goes from black to white. The plain PBM row (index 4) writes it
// as text.
TEST_F(Conversion, BlackAndWhiteRowsThresholdAtMidGrey) {
    const FiBitmap ramp = images.makeGreyRamp();  // 0..255 along one line
    ASSERT_TRUE(images.save(FIF_PNG, ramp.get(), path("in.png")));
    listRoot();
    host.options.formatIndex = 4;
    run();
    QFile f(path("Converted/in.PBM"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // simplified() folds line breaks and runs of spaces into single spaces, so the split gives the
    // magic, the width, the height and then one token per pixel.
    const QList<QByteArray> tokens = f.readAll().simplified().split(' ');
    ASSERT_EQ(tokens.mid(0, 3), (QList<QByteArray>{"P1", "256", "1"}));
    const QList<QByteArray> bits = tokens.mid(3);
    ASSERT_EQ(bits.size(), 256);
    EXPECT_EQ(bits.first(), "1");  // dark is black (1 in a bitmap)
    EXPECT_EQ(bits.last(), "0");
}

// A 1-bit BMP and an 8-bit PNG go to TIFF twice: first with sizes kept, then resized.
TEST_F(Conversion, SizesKeptKeepTheSourceDepthAndResizingGives24Bits) {
    ASSERT_TRUE(images.write(path("one.bmp"), 17, 9, 1, FIF_BMP));
    ASSERT_TRUE(images.write(path("grey.png"), 17, 9, 8, FIF_PNG));
    listRoot();
    host.options.formatIndex = 12;  // TIFF keeps every depth
    run();
    EXPECT_EQ(images.inspect(path("Converted/one.TIF")).bpp, 1);
    EXPECT_EQ(images.inspect(path("Converted/grey.TIF")).bpp, 8);

    // The second run overwrites both outputs; once resized, each depth becomes 24.
    host.options.keepSize = false;
    run();
    EXPECT_EQ(images.inspect(path("Converted/one.TIF")).bpp, 24);
    EXPECT_EQ(images.inspect(path("Converted/grey.TIF")).bpp, 24);
}

// What printing draws, conversion writes: 16-bit grey and colour and floating point colour into a box
// and into the formats that take 24 bits.
TEST_F(Conversion, DeepTypesConvertAsTheyPrint) {
    // A 16-bit grey PNG plus four TIFFs of the deep types, each named by its enum value, so that
    // each type has its own output.
    ASSERT_TRUE(images.save(FIF_PNG, images.makeGrey16(24, 12).get(), path("grey16.png")));
    for (FREE_IMAGE_TYPE type : {FIT_RGB16, FIT_RGBA16, FIT_RGBF, FIT_RGBAF}) {
        const QString name = QStringLiteral("deep%1.tif").arg(int(type));
        ASSERT_TRUE(images.save(FIF_TIFF, images.makeDeepColour(type, 24, 12).get(), path(name)));
    }
    listRoot();
    const struct {
        int formatIndex;
        bool keepSize;
        QSize size;
    } rows[] = {{3, true, {24, 12}}, {8, false, {16, 8}}};
    for (const auto& row : rows) {
        host.options.formatIndex = row.formatIndex;
        host.options.keepSize = row.keepSize;
        host.options.widthText = QStringLiteral("16");
        host.options.heightText = QStringLiteral("16");
        EXPECT_EQ(run().filesFailed, 0) << row.formatIndex;
        const char* ext = row.formatIndex == 3 ? "JPG" : "PNG";
        // filesBelow(root()) also returns the outputs under Converted/. Names holding a slash are
        // skipped, so only the sources are checked.
        for (const QString& base : filesBelow(root())) {
            if (base.contains(u'/'))
                continue;
            const TestImages::Info out =
                images.inspect(path("Converted/" + base.section(u'.', 0, 0) + u'.' + ext));
            EXPECT_EQ(QSize(out.width, out.height), row.size) << base.toStdString() << " as " << ext;
        }
    }
}

// single.tif has one page and is still logged as a multibitmap. x.tif's pages go to x.PNG and
// x_1.PNG, while x_1.png, a PNG source, is converted as a single picture.
TEST_F(Conversion, OnlyTiffIsHandledPageByPage) {
    ASSERT_TRUE(images.writeMultiPageTiff(path("single.tif"), {{9, 9}}));
    ASSERT_TRUE(images.writeMultiPageTiff(path("x.tif"), {{9, 9}, {10, 9}}));
    ASSERT_TRUE(images.write(path("x_1.png"), 11, 9, 24, FIF_PNG));
    listRoot();
    host.options.formatIndex = 8;
    run();
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains("single.tif is multibitmap image, processing..."));
    // x.tif's second page and x_1.png share a name; the later one in walk order wins.
    EXPECT_THAT(filesBelow(path("Converted")), ElementsAreArray({"single.PNG", "x.PNG", "x_1.PNG"}));
    // The width of 11 is the PNG source's, which shows x_1.png came after x.tif.
    EXPECT_EQ(images.inspect(path("Converted/x_1.PNG")).width, 11);
}

// All four pages, from three sources, go into one converted.tiff in walk order, each keeping its
// own size and depth: 32 for the PNG with alpha, 24 for the TIFF pages, 8 for the BMP.
TEST_F(Conversion, SingleTiffGathersEveryPageInWalkOrder) {
    ASSERT_TRUE(images.write(path("a.png"), 20, 10, 32, FIF_PNG));
    ASSERT_TRUE(images.writeMultiPageTiff(path("b.tif"), {{30, 20}, {40, 20}}));
    ASSERT_TRUE(images.write(path("c.bmp"), 5, 5, 8, FIF_BMP));
    listRoot();
    host.options.formatIndex = 12;
    host.options.singleTiff = true;

    run();

    const QString target = path("Converted/converted.tiff");
    EXPECT_THAT(filesBelow(path("Converted")), ElementsAreArray({"converted.tiff"}));
    const QList<TestImages::Info> pages = images.inspectPages(target);
    ASSERT_EQ(pages.size(), 4);
    const QList<QSize> sizes{{20, 10}, {30, 20}, {40, 20}, {5, 5}};
    const QList<int> depths{32, 24, 24, 8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QSize(pages[i].width, pages[i].height), sizes[i]);
        EXPECT_EQ(pages[i].bpp, depths[i]);
    }
    const QStringList lines = logLines();
    EXPECT_EQ(lines.count("Converted page added to the resulting multibitmap image"), 4);
    // The target is opened right after the four opening lines, before any file is walked.
    EXPECT_EQ(lines.at(4), "Multibitmap opened : " + target);
    // The multibitmap is closed just before the three closing lines that end every run.
    EXPECT_EQ(lines.at(lines.size() - 4), "Multibitmap closed");
}

TEST_F(Conversion, CancelledSingleTiffHoldsThePagesConvertedSoFar) {
    ASSERT_TRUE(images.writeMultiPageTiff(path("a.tif"), {{30, 20}, {40, 20}}));
    ASSERT_TRUE(images.write(path("b.png"), 20, 10, 24, FIF_PNG));
    listRoot();
    host.options.formatIndex = 12;
    host.options.singleTiff = true;
    // Cancel is asked for once the counter reaches 1, after a.tif with both its pages. b.png is
    // never added, yet the file is still closed and readable.
    host.cancelWhen = [](const WorkerStatus& s) { return s.files == 1; };
    run();
    EXPECT_EQ(images.inspectPages(path("Converted/converted.tiff")).size(), 2);
    EXPECT_TRUE(logLines().contains("Multibitmap closed"));
}

// 400 x 1 into a 10 x 10 box scales by 0.025 and gives 10 x 0.025, which rounds to no pixels. The
// failure is logged against the shared target, and the page is counted as failed, not added.
TEST_F(Conversion, APageThatCannotBeMadeIsNotAddedAndSaysSo) {
    ASSERT_TRUE(images.write(path("wide.png"), 400, 1, 24, FIF_PNG));
    listRoot();
    host.options.formatIndex = 12;
    host.options.singleTiff = true;
    host.options.keepSize = false;
    host.options.widthText = "10";
    host.options.heightText = "10";
    const ConvJobResult result = run();
    const QString target = path("Converted/converted.tiff");
    EXPECT_TRUE(logLines().contains("Saving image fail : " + target + " (no image could be made of it)"));
    EXPECT_FALSE(logLines().contains("Converted page added to the resulting multibitmap image"));
    EXPECT_EQ(result.filesFailed, 1);
}

// Index 13 writes XPM. An earlier result already stands at the output path.
TEST_F(Conversion, FailedSaveLeavesTheOldFileAndNoTemporary) {
    makeFolder("Converted");
    writeText("Converted/deep.XPM", "the previous result");
    ASSERT_TRUE(images.write(path("deep.png"), 4, 1, 24, FIF_PNG));
    listRoot();
    host.options.formatIndex = 13;
    // 4 x 1 pixels in a box of 2 x 2 round to no pixels: no image to save.
    host.options.keepSize = false;
    host.options.widthText = QStringLiteral("2");
    host.options.heightText = QStringLiteral("2");

    const ConvJobResult result = run();

    EXPECT_EQ(result.filesFailed, 1);
    EXPECT_TRUE(logLines().contains("Saving image fail : " + path("Converted/deep.XPM") +
                                    " (no image could be made of it)"));
    // The failed save leaves the earlier contents whole, and filesBelow shows no stray temporary
    // beside it.
    EXPECT_EQ(head(path("Converted/deep.XPM"), 100), "the previous result");
    EXPECT_THAT(filesBelow(path("Converted")), ElementsAreArray({"deep.XPM"}));
}

// A stale non-image a.PNG is replaced by a loadable one with no leftover files.
TEST_F(Conversion, SuccessfulSaveReplacesTheOldFileWithUsualPermissions) {
    makeFolder("Converted");
    writeText("Converted/a.PNG", "old");
    ASSERT_TRUE(images.write(path("a.bmp"), 8, 8, 24, FIF_BMP));
    listRoot();
    host.options.formatIndex = 8;
    run();
    EXPECT_TRUE(images.inspect(path("Converted/a.PNG")).loaded);
    EXPECT_THAT(filesBelow(path("Converted")), ElementsAreArray({"a.PNG"}));
    const auto perms = QFile::permissions(path("Converted/a.PNG"));
    EXPECT_TRUE(perms & QFileDevice::ReadGroup);  // not the owner-only mode of a temporary file
}

// A JPEG cut to 40 bytes, a TIFF header followed by garbage, and text named .png. All four files
// are counted as processed; the three bad ones fail and write nothing.
TEST_F(Conversion, DamagedAndMislabelledFilesAreOnlyOpened) {
    ASSERT_TRUE(images.write(path("good.jpg"), 64, 64, 24, FIF_JPEG));
    QFile good(path("good.jpg"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    writeText("cut.jpg", bytes.left(40));
    writeText("cut.tif", QByteArray("II*\0garbage", 11));
    writeText("text.png", "plain text with an image name");
    listRoot();
    host.options.formatIndex = 8;
    const ConvJobResult result = run();
    EXPECT_EQ(result.filesProcessed, 4);
    EXPECT_EQ(result.filesFailed, 3);
    const QStringList lines = logLines();
    const qsizetype text = lines.indexOf("Open image : " + path("text.png"));
    ASSERT_GE(text, 0);
    // text.png is the last file walked, and nothing more is logged for it before the closing
    // lines.
    EXPECT_EQ(lines.at(text + 1), "Graphical library closed");
    const qsizetype tiff = lines.indexOf("Open image : " + path("cut.tif"));
    ASSERT_GE(tiff, 0);
    // The cut TIFF is seen as a multibitmap, yet no page line follows: the next line already opens
    // another file.
    EXPECT_EQ(lines.at(tiff + 1), "cut.tif is multibitmap image, processing...");
    EXPECT_TRUE(lines.at(tiff + 2).startsWith("Open image : "));
    EXPECT_THAT(filesBelow(path("Converted")), ElementsAreArray({"good.PNG"}));
}

}  // namespace

namespace {

// A non-empty folder sits where converted.tiff should be written, so the library cannot finish the
// file.
TEST_F(Conversion, SingleTiffThatCannotBeWrittenIsReportedAsAFailedSave) {
    ASSERT_TRUE(images.write(path("a.png"), 10, 10, 24, FIF_PNG));
    listRoot();
    makeFolder("Converted/converted.tiff");  // a folder that is not empty stands where the file should go
    writeText("Converted/converted.tiff/keep", "x");
    host.options.formatIndex = 12;
    host.options.singleTiff = true;
    run();
    const QStringList lines = logLines();
    const qsizetype closed = lines.indexOf("Multibitmap closed");
    // closed must be above 0 so that closed - 1 is a valid index.
    ASSERT_GT(closed, 0);
    EXPECT_EQ(lines.at(closed - 1), "Saving image fail : " + path("Converted/converted.tiff") +
                                        " (the library could not finish the file)");
    // The folder and its file survive the failed save.
    EXPECT_TRUE(QFileInfo(path("Converted/converted.tiff")).isDir());
    EXPECT_THAT(filesBelow(path("Converted")), ElementsAreArray({"converted.tiff/keep"}));
}

}  // namespace
