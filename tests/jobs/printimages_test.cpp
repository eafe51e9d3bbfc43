// Reading images for printing: in this process and in a helper process the print job sees the same
// files, pages and pictures, and a helper that crashes costs that file only.
#include "jobs/helperpool.h"
#include "jobs/printdevice.h"
#include "jobs/printableimage.h"
#include "jobs/printimagesource.h"
#include "jobs/printoutcome.h"
#include "printer/pictureimage.h"
#include "support/testimages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a new temporary folder of samples whose sizes, depths and page counts the tests
// below expect back exactly.
class PrintImages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(images.write(path("alpha.png"), 61, 37, 32, FIF_PNG));
        ASSERT_TRUE(images.write(path("mono.bmp"), 16, 9, 1, FIF_BMP));
        ASSERT_TRUE(images.write(path("grey.png"), 40, 30, 8, FIF_PNG));
        ASSERT_TRUE(images.save(FIF_PNG, images.makeGrey16(20, 10).get(), path("deep.png")));
        // The three pages differ in size, so reading the wrong index shows as a wrong size: page 1
        // is 41 x 20 and page 2 is 52 x 33.
        ASSERT_TRUE(images.writeMultiPageTiff(path("pages.tif"), {{30, 20}, {41, 20}, {52, 33}}));
        // This one-page TIFF is saved under a .png name, so the file's content and its name
        // disagree.
        ASSERT_TRUE(images.writeMultiPageTiff(path("tiff-named.png"), {{10, 10}}));
        // A few header bytes followed by text give a file that a reader starts on but cannot
        // decode. QFile closes it when broken goes out of scope.
        QFile broken(path("broken.jpg"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("\xff\xd8\xff this is no picture");
    }
    // The crash tests set this variable, and clearing it here keeps it away from helpers that
    // later tests start in the same process.
    void TearDown() override { qunsetenv("VANTORIX_IMAGEWORK_FAULT"); }

    QString path(const QString& name) const { return m_dir.path() + u'/' + name; }

    // A pool with a single helper makes clear which process handles each request. A start failure
    // is only an EXPECT, so the test still goes on with the returned pool.
    std::unique_ptr<HelperPool> startPool() const {
        HelperPool::Options options;
        options.program = VANTORIX_PROGRAM_DIR "/vantorix-imagework";
        options.helpers = 1;
        auto pool = std::make_unique<HelperPool>(options);
        EXPECT_TRUE(pool->start());
        return pool;
    }

    TestImages images;
    QTemporaryDir m_dir;
};

// Compares the four fields that tell whether two readers saw a file the same way.
void expectSameLook(const PrintFileLook& a, const PrintFileLook& b) {
    EXPECT_EQ(int(a.kind), int(b.kind));
    EXPECT_EQ(a.opened, b.opened);
    EXPECT_EQ(a.pageCount, b.pageCount);
    EXPECT_EQ(a.picture, b.picture);
}

// Every sample, the broken file and the misnamed TIFF included, must look the same in both places.
TEST_F(PrintImages, HelperAndThisProcessReadTheSame) {
    const auto pool = startPool();
    HelperPrintImageSource helper(*pool, images.api());
    LocalPrintImageSource local(images.api());
    for (const char* name :
         {"alpha.png", "mono.bmp", "grey.png", "deep.png", "pages.tif", "tiff-named.png", "broken.jpg"}) {
        SCOPED_TRACE(name);
        const PrintFileLook here = local.look(path(name));
        const PrintFileLook there = helper.look(path(name));
        expectSameLook(here, there);
        // Pages are walked by the local count, which was just checked against the helper's. Files
        // with no pages ask for none.
        for (int i = 0; i < here.pageCount; ++i) {
            const PrintPageLook a = local.page(path(name), i);
            const PrintPageLook b = helper.page(path(name), i);
            // Every page below the count must lock in this process; the helper only has to agree
            // with that.
            EXPECT_TRUE(a.locked);
            EXPECT_EQ(a.locked, b.locked);
            EXPECT_EQ(a.picture, b.picture);
        }
    }
}

TEST_F(PrintImages, FilesTakeTheirPaths) {
    LocalPrintImageSource local(images.api());
    const PrintFileLook single = local.look(path("alpha.png"));
    EXPECT_EQ(int(single.kind), int(PrintFileLook::Kind::Single));
    EXPECT_TRUE(single.opened);
    EXPECT_EQ(single.picture.size, QSize(61, 37));

    const PrintFileLook pages = local.look(path("pages.tif"));
    EXPECT_EQ(int(pages.kind), int(PrintFileLook::Kind::MultiPage));
    EXPECT_EQ(pages.pageCount, 3);
    EXPECT_EQ(local.page(path("pages.tif"), 2).picture.size, QSize(52, 33));
    // There are three pages, so index 3 is one past the last and must not lock.
    EXPECT_FALSE(local.page(path("pages.tif"), 3).locked) << "past the last page";

    // TIFF content under a name that is neither TIFF nor ICO: the multi-page path, nothing opened.
    const PrintFileLook misnamed = local.look(path("tiff-named.png"));
    EXPECT_EQ(int(misnamed.kind), int(PrintFileLook::Kind::MultiPage));
    EXPECT_FALSE(misnamed.opened);
    EXPECT_EQ(misnamed.pageCount, 0);

    // A file that fails to decode is still of the single kind, but it is not opened.
    const PrintFileLook broken = local.look(path("broken.jpg"));
    EXPECT_EQ(int(broken.kind), int(PrintFileLook::Kind::Single));
    EXPECT_FALSE(broken.opened);
}

TEST_F(PrintImages, PicturesAreStandardBitmaps) {
    // A 1-bit image prints in its palette's colours, a 16-bit grey image scaled linearly to 8 bits.
    const PrintPicture monoPicture = printableImage(images.api(), images.make(16, 9, 1).get());
    const QImage mono = imageOf(monoPicture);
    ASSERT_FALSE(mono.isNull());
    for (int x = 0; x < mono.width(); ++x) {
        const QRgb pixel = mono.pixel(x, 0);
        // Only row 0 is checked, and every pixel there must be pure black or pure white.
        EXPECT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255)) << x;
    }
    const FiBitmap deep = images.makeGrey16(20, 10);
    const PrintPicture greyPicture = printableImage(images.api(), deep.get());
    const QImage grey = imageOf(greyPicture);
    ASSERT_EQ(grey.size(), QSize(20, 10));
    for (int x = 0; x < grey.width(); ++x)
        EXPECT_EQ(qRed(grey.pixel(x, 5)), qGreen(grey.pixel(x, 5))) << x;

    // Rows keep their order: the library stores them bottom up, the picture top down.
    const FiBitmap colour = images.make(8, 8, 24);
    // In an 8-high bitmap, y = 7 is the top row in the library's bottom-up order, so its colour
    // must show at picture row 0.
    RGBQUAD top{};
    images.api().GetPixelColor(colour.get(), 0, 7, &top);
    const PrintPicture colourPicture = printableImage(images.api(), colour.get());
    const QImage picture = imageOf(colourPicture);
    EXPECT_EQ(picture.pixel(0, 0), qRgb(top.rgbRed, top.rgbGreen, top.rgbBlue));
}

TEST_F(PrintImages, ACrashingHelperCostsThatFileOnly) {
    // The variable is set before the pool starts, and it names the one file the helper dies on.
    qputenv("VANTORIX_IMAGEWORK_FAULT", "crash:grey.png");
    const auto pool = startPool();
    HelperPrintImageSource helper(*pool, images.api());
    // The crash gives the Lost kind, which is different from a file that failed to open; the file
    // after it must still read in full.
    EXPECT_EQ(int(helper.look(path("grey.png")).kind), int(PrintFileLook::Kind::Lost));
    const PrintFileLook next = helper.look(path("alpha.png"));
    EXPECT_TRUE(next.opened) << "the helper was replaced";
    EXPECT_EQ(next.picture.size, QSize(61, 37));
}

TEST_F(PrintImages, WithNoHelperLeftFilesAreReadHere) {
    const QString program = path("vantorix-imagework");
    // The helper program is copied here so that it can be deleted once the pool is running.
    ASSERT_TRUE(QFile::copy(VANTORIX_PROGRAM_DIR "/vantorix-imagework", program));
    HelperPool::Options options;
    options.program = program;
    options.helpers = 1;
    qputenv("VANTORIX_IMAGEWORK_FAULT", "crash:grey.png");
    HelperPool pool(options);
    ASSERT_TRUE(pool.start());
    HelperPrintImageSource helper(pool, images.api());
    // With the program gone, a helper that dies cannot be replaced, so later files must be read in
    // this process.
    ASSERT_TRUE(QFile::remove(program));
    EXPECT_EQ(int(helper.look(path("grey.png")).kind), int(PrintFileLook::Kind::Lost));
    const PrintFileLook pages = helper.look(path("pages.tif"));
    EXPECT_EQ(pages.pageCount, 3) << "the helper could not be replaced: read here";
    EXPECT_EQ(helper.page(path("pages.tif"), 1).picture.size, QSize(41, 20));
}

TEST(PrintOutcome, PicturesSurviveTheTrip) {
    // 24 bytes is four bytes for each pixel of the 3 x 2 picture.
    const PrintPicture picture{QSize(3, 2), QByteArray("abcdefghijklmnopqrstuvwx")};
    const PrintPageLook page = pageOfOutcome(outcomeOfPage({false, true, picture}));
    EXPECT_TRUE(page.locked);
    EXPECT_EQ(page.picture, picture);
    EXPECT_EQ(page.picture.size, QSize(3, 2));

    // A damaged answer is no page.
    FileOutcome damaged = outcomeOfPage({false, true, picture});
    // Dropping one byte leaves a byte count that no longer fits the size, and the page comes back
    // with a null picture.
    damaged.pages.first().data.chop(1);
    EXPECT_TRUE(pageOfOutcome(damaged).picture.isNull());
    // A single-kind outcome that has no pages reads as a lost page.
    EXPECT_TRUE(pageOfOutcome({FileOutcome::Kind::Single, {}}).lost);
}

}  // namespace
