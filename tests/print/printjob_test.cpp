// The print job printing for real to a private CUPS queue: one document per image and per page, the
// log, orientation, where the image lands, and the wait while the printer's queue is full.
#include "jobs/printlayout.h"
#include "print/printjobfixture.h"
#include "support/pdfprobe.h"
#include "support/qtprinters.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using PrintJob = PrintJobTest;

// Five documents held in the disabled queue.
void fillQueue() {
    // The queue is disabled first, so the five documents stay held in it.
    ASSERT_TRUE(PrintJobTest::server()->disableQueue());
    QPrinter printer(QPrinterInfo::defaultPrinter());
    for (int i = 0; i < 5; ++i) {
        printer.setDocName(QStringLiteral("filler %1").arg(i));
        // Each painter begins a document on construction and ends it when it goes out of scope,
        // sending one empty page to the queue.
        QPainter painter(&printer);
    }
}

TEST_F(PrintJob, PrintsASheetPerImageAndPerPage) {
    writeBlack("a.png", 64, 48);
    // A three-page TIFF gives one sheet per page.
    ASSERT_TRUE(images.writeMultiPageTiff(path("pages.tif"), {{30, 20}, {41, 20}, {52, 33}}));
    writeText("broken.jpg", "\xff\xd8\xff not a picture");
    // A TIFF saved under a .png name, and a subfolder that is not walked because subfolders are
    // not included here.
    ASSERT_TRUE(images.writeMultiPageTiff(path("tiff-named.png"), {{10, 10}}));
    makeFolder("sub");
    writeBlack("sub/inner.png", 10, 10);
    listRoot();

    const PrnJobResult result = run();
    EXPECT_TRUE(result.completed);
    // Four files at the root are counted, the two that fail among them: a.png and pages.tif's
    // three pages give the four sheets, while broken.jpg and tiff-named.png fail.
    EXPECT_EQ(result.filesPrinted, 4);
    EXPECT_EQ(result.sheetsPrinted, 4);
    EXPECT_EQ(result.filesFailed, 2);
    const QString r = root() + u'/';
    // The log must match line for line: the subfolder is never scanned, and tiff-named.png gets no
    // page lines.
    EXPECT_THAT(logLines(),
                ElementsAreArray(QStringList{"Printing started at", "Preparing to Print...", "Params loaded",
                                  "Graphical library loaded", "Root items loaded",
                                  "Open image : " + r + "a.png", "a.png is single image, processing...",
                                  "Open image : " + r + "broken.jpg", "broken.jpg is single image, processing...",
                                  "Open image : " + r + "pages.tif", "pages.tif is multibitmap image, processing...",
                                  "Open page no.1", "Page no.1 , processing...", "Open page no.2",
                                  "Page no.2 , processing...", "Open page no.3", "Page no.3 , processing...",
                                  "Open image : " + r + "tiff-named.png",
                                  "tiff-named.png is multibitmap image, processing...", "Graphical library closed",
                                  "Printing stopped at", "Total files printed : 4"}));
    EXPECT_THAT(printedTitles(),
                ElementsAre("Image file - a.png", "Image file - pages.tif", "Image file - pages.tif",
                            "Image file - pages.tif"));
    ASSERT_FALSE(host.statuses.isEmpty());
    // The last status carries the final sheet count.
    EXPECT_EQ(host.statuses.last().sheets, 4);
}

TEST_F(PrintJob, SubfoldersAreWalkedWithTheirPathsJoinedAsPrinted) {
    host.params.IncludeSubfolders = true;
    makeFolder("sub");
    writeBlack("sub/inner.png", 10, 10);
    listRoot();
    run();
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains("Current item is folder, going to the sublevel"));
    // The folder is logged with a trailing slash and the file below it with the paths joined.
    EXPECT_TRUE(lines.contains("Scanning " + root() + "/sub/"));
    EXPECT_TRUE(lines.contains("Open image : " + root() + "/sub/inner.png"));
    EXPECT_THAT(printedTitles(), ElementsAre("Image file - inner.png"));
}

TEST_F(PrintJob, OnlyWideImagesWithRotateArePrintedLandscape) {
    host.params.RotateForFit = true;
    // The numbered names set the order the three checks below expect.
    writeBlack("1-wide.png", 80, 40);
    writeBlack("2-square.png", 40, 40);
    writeBlack("3-tall.png", 40, 80);
    listRoot();
    run();
    const QList<CupsTestServer::Job> jobs = printedJobs();
    ASSERT_EQ(jobs.size(), 3);
    QList<bool> landscape;
    for (const CupsTestServer::Job& job : jobs) {
        const auto size = pdfPageSizePts(job.spoolDocument);
        ASSERT_TRUE(size) << job.spoolDocument.toStdString();
        // A PDF page wider than tall counts as landscape.
        landscape << (size->width() > size->height());
    }
    // Only the wide image turns; the square one stays portrait.
    EXPECT_THAT(landscape, ElementsAre(true, false, false));
}

// Where the image lands: the rectangle of the layout, measured from the corner of the printable area.
class PrintPlacement : public PrintJobTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(PrintPlacement, TheImageLandsWhereTheLayoutSays) {
    // Bit 1 fits small images, 2 leaves borders, 4 and 8 centre across and down, 16 rotates to
    // fit.
    const unsigned options = GetParam();
    host.params.FitSmall = options & 1;
    host.params.LeaveBorders = options & 2;
    host.params.CenterHorizontally = options & 4;
    host.params.CenterVertically = options & 8;
    host.params.RotateForFit = options & 16;
    writeBlack("black.png", 320, 240);
    listRoot();
    run();
    const QList<CupsTestServer::Job> jobs = printedJobs();
    ASSERT_EQ(jobs.size(), 1);

    // A printer on the same queue gives the printable and paper rectangles the job worked with.
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    // The orientation is set before the rectangles are read, because landscape swaps their sides.
    if (printsLandscape({320, 240}, host.params))
        printer.setPageOrientation(QPageLayout::Landscape);
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    // The layout's rectangle is relative to the printable area, not the paper.
    const PrintRect r = printTarget({320, 240}, printable.size(), host.params);
    constexpr int kDpi = 72;
    // Device pixels are scaled to the 72 dpi render of the spooled PDF; at 1200 dpi that is 0.06.
    const double toRender = double(kDpi) / printer.resolution();
    // The printable area's offset on the paper is added, since ink is measured on the whole
    // rendered page.
    const QRect expected(QPoint(qRound((printable.left() - paper.left() + r.left) * toRender),
                                qRound((printable.top() - paper.top() + r.top) * toRender)),
                         QSize(qRound((r.right - r.left) * toRender), qRound((r.bottom - r.top) * toRender)));

    const auto ink = imageBoundingBox(jobs.first().spoolDocument, kDpi);
    ASSERT_TRUE(ink);
    // Two pixels allow for rounding in the render and the scaling.
    EXPECT_NEAR(ink->box.left(), expected.left(), 2);
    EXPECT_NEAR(ink->box.top(), expected.top(), 2);
    EXPECT_NEAR(ink->box.width(), expected.width(), 2);
    EXPECT_NEAR(ink->box.height(), expected.height(), 2);
    if (options == 0) {
        // At the base scale a 320 pixel wide image spans half the printable width, from its corner.
        EXPECT_NEAR(ink->box.width(), printable.width() * toRender / 2, 2);
        EXPECT_NEAR(ink->box.left(), (printable.left() - paper.left()) * toRender, 2);
    }
}

// None; fit; borders centred both ways; fit inside borders, centred across; turned to landscape, alone
// and with fit inside borders centred both ways.
INSTANTIATE_TEST_SUITE_P(Options, PrintPlacement,
                         ::testing::Values(0u, 1u, 2u | 4u | 8u, 1u | 2u | 4u, 16u, 16u | 1u | 2u | 4u | 8u));

TEST_F(PrintJob, WaitsWhileTheQueueHoldsFiveJobs) {
    writeBlack("a.png", 20, 20);
    writeBlack("b.png", 20, 20);
    listRoot();
    fillQueue();
    int waits = 0;
    // On the third "Waiting for printer" status the queue is enabled again, so the held documents
    // and the job's own can go out.
    host.onStatus = [&](const WorkerStatus& status) {
        if (status.text == "Waiting for printer" && ++waits == 3)
            server()->enableQueue();
    };
    const PrnJobResult result = run();
    EXPECT_GE(waits, 3);
    EXPECT_EQ(result.sheetsPrinted, 2);
    const auto waiting = std::find_if(host.statuses.cbegin(), host.statuses.cend(),
                                      [](const WorkerStatus& s) { return s.text == "Waiting for printer"; });
    ASSERT_NE(waiting, host.statuses.cend());
    // The first wait reports the five filler documents.
    EXPECT_EQ(waiting->spoolerJobs, 5);

    // The first five titles are the fillers.
    EXPECT_THAT(printedTitles().mid(5), ElementsAre("Image file - a.png", "Image file - b.png"));
}

TEST_F(PrintJob, CancelDuringTheWaitPrintsThatFileAndStops) {
    writeBlack("a.png", 20, 20);
    writeBlack("b.png", 20, 20);
    listRoot();
    fillQueue();
    // The cancel comes while the job is still waiting on the full queue.
    host.cancelWhen = [](const RecordingPrnHost& h) {
        return !h.statuses.isEmpty() && h.statuses.last().text == "Waiting for printer";
    };
    const PrnJobResult result = run();
    // A cancel during the wait still counts as completed, and the file already in hand is printed:
    // one file, one sheet.
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.filesPrinted, 1);
    EXPECT_EQ(result.sheetsPrinted, 1);
    const QStringList lines = logLines();
    EXPECT_EQ(lines.value(lines.size() - 1), "Total files printed : 1");
    // The queue is enabled again so the held jobs, a.png among them, print and their titles can be
    // read.
    ASSERT_TRUE(server()->enableQueue());
    EXPECT_THAT(printedTitles().mid(5), ElementsAre("Image file - a.png"));
}

// The one helper dies on b and its replacement on c: each crash costs its own file only.
TEST_F(PrintJob, AHelperCrashCostsOneFile) {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        writeBlack(QLatin1String(name), 20, 20);
    listRoot();
    // The helper is told to crash on b.png and on c.png.
    qputenv("VANTORIX_IMAGEWORK_FAULT", "crash:b.png,c.png");
    const PrnJobResult result = run();
    // All four files are counted, the two lost to crashes among them.
    EXPECT_EQ(result.filesPrinted, 4);
    EXPECT_EQ(result.filesFailed, 2);
    const QStringList lines = logLines();
    const qsizetype b = lines.indexOf("Open image : " + path("b.png"));
    ASSERT_GE(b, 0);
    // After b's open line the next line is c's, so nothing more is logged about b.
    EXPECT_EQ(lines.value(b + 1), "Open image : " + path("c.png")) << "nothing more about the lost file";
    EXPECT_EQ(lines.value(b + 2), "Open image : " + path("d.png"));
    EXPECT_THAT(printedTitles(), ElementsAre("Image file - a.png", "Image file - d.png"));
}

TEST_F(PrintJob, TheDamagedJpegAmongSoundFiles) {
    // A truncated JPEG with damaged EXIF data sits between two sound PNGs.
    ASSERT_TRUE(QFile::copy(VANTORIX_TEST_DATA_DIR "/truncated_exif_dpi.jpg", path("b.jpg")));
    writeBlack("a.png", 20, 20);
    writeBlack("c.png", 20, 20);
    listRoot();
    const PrnJobResult result = run();
    EXPECT_TRUE(result.completed);
    // All three are counted; only the two PNGs are checked by title.
    EXPECT_EQ(result.filesPrinted, 3);
    const QStringList printed = printedTitles();
    EXPECT_TRUE(printed.contains("Image file - a.png"));
    EXPECT_TRUE(printed.contains("Image file - c.png"));
}

TEST_F(PrintJob, WithoutTheLibraryFilesAreCountedNotOpened) {
    writeBlack("a.png", 20, 20);
    listRoot();
    const auto device = CupsPrintDevice::open();
    ASSERT_TRUE(device);
    PrnJob::Setup setup;
    setup.logPath = logPath();
    // The only library path given does not exist, so no graphics library can be bound.
    setup.libraryCandidates = {QStringLiteral("/nonexistent/libfreeimage.so.3")};
    const PrnJobResult result = PrnJob(host, *device, setup).run();
    EXPECT_FALSE(result.libraryBound);
    EXPECT_EQ(result.filesPrinted, 1);
    // Without the library there is no load line and no image line, but the closing lines and the
    // count of one file remain.
    EXPECT_THAT(logLines(), ElementsAre("Printing started at", "Preparing to Print...", "Params loaded",
                                        "Root items loaded", "Graphical library closed", "Printing stopped at",
                                        "Total files printed : 1"));
    // No file is opened, so nothing reaches the queue.
    EXPECT_TRUE(printedJobs().isEmpty());
}

}  // namespace
