// The conversion job's run and walk: the log it writes, what it visits, cancel, and its failures.
#include "support/convjobfixture.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

namespace {

// The three lines every run ends with once it gets past its setup; total is the processed count,
// which includes failed files.
QStringList closing(int total) {
    return {QStringLiteral("Graphical library closed"), QStringLiteral("Image converter stopped at"),
            QStringLiteral("Total images converted : %1").arg(total)};
}

// The four lines a run starts with when its options parse and the library binds. The
// missing-library test shows the last of them is dropped when the library does not bind.
const QStringList kOpening{QStringLiteral("Image converter started at"),
                           QStringLiteral("Preparing to convert..."), QStringLiteral("Params loaded"),
                           QStringLiteral("Graphical library loaded")};

class ConvJobWalk : public ConvJobTest {
protected:
    // Every test starts from PNG output and sub-folders on; some tests change these.
    void SetUp() override {
        host.options.formatIndex = 8;  // PNG
        host.options.includeSubfolders = true;
    }
};

// Root entries are handled in name order, files and folders alike. notimage.jpg gets only its Open
// line, and scan.tif logs each page.
TEST_F(ConvJobWalk, LogsEveryStepOfAMixedTreeInWalkOrder) {
    ASSERT_TRUE(images.write(path(QStringLiteral("a.png")), 20, 10, 24, FIF_PNG));
    ASSERT_TRUE(images.write(path(QStringLiteral("b.bmp")), 8, 8, 8, FIF_BMP));
    writeText(QStringLiteral("notimage.jpg"), "this is not a picture");
    ASSERT_TRUE(images.writeMultiPageTiff(path(QStringLiteral("scan.tif")), {{30, 20}, {40, 20}, {50, 20}}));
    makeFolder(QStringLiteral("sub/deeper"));
    ASSERT_TRUE(images.write(path(QStringLiteral("sub/deeper/c.gif")), 16, 16, 8, FIF_GIF));
    listRoot();

    const ConvJobResult result = run();

    const QString r = root();
    QStringList expected = kOpening;
    expected << QStringLiteral("Root items loaded")  //
             << "Open image : " + r + "/a.png" << QStringLiteral("a.png is single image, processing...")
             << "Converted image saved to : " + r + "/Converted/a.PNG"  //
             << "Open image : " + r + "/b.bmp" << QStringLiteral("b.bmp is single image, processing...")
             << "Converted image saved to : " + r + "/Converted/b.PNG"  //
             << "Open image : " + r + "/notimage.jpg"                   //
             << "Open image : " + r + "/scan.tif"
             << QStringLiteral("scan.tif is multibitmap image, processing...");
    // Page 1 keeps the base name; page n is saved as scan_(n-1).
    for (int page = 1; page <= 3; ++page) {
        expected << QStringLiteral("Open page no.%1").arg(page)
                 << QStringLiteral("Page no.%1 , processing...").arg(page)
                 << "Converted image saved to : " + r +
                        (page == 1 ? QStringLiteral("/Converted/scan.PNG")
                                   : QStringLiteral("/Converted/scan_%1.PNG").arg(page - 1));
    }
    expected << QStringLiteral("Current item is folder, going to the sublevel") << "Scanning " + r + "/sub"
             << QStringLiteral("Current item is folder, going to the sublevel")
             << "Scanning " + r + "/sub/deeper"
             << "Open image : " + r + "/sub/deeper/c.gif"
             << QStringLiteral("c.gif is single image, processing...")
             << "Converted image saved to : " + r + "/Converted/sub/deeper/c.PNG";
    // Five: a.png, b.bmp, notimage.jpg, scan.tif and c.gif. The failed file counts too, and a
    // multi-page file counts once.
    expected << closing(5);
    EXPECT_THAT(logLines(), ElementsAreArray(expected));

    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.filesProcessed, 5);
    // The one failure is notimage.jpg.
    EXPECT_EQ(result.filesFailed, 1);
    EXPECT_THAT(
        filesBelow(path(QStringLiteral("Converted"))),
        ElementsAreArray({"a.PNG", "b.PNG", "scan.PNG", "scan_1.PNG", "scan_2.PNG", "sub/deeper/c.PNG"}));

    // The window sees each file before it is converted, and the counter only grows.
    QStringList converting;
    int lastCount = 0;
    // Statuses repeat, so each "Converting" text is counted once; the count of 5 includes the file
    // that failed to open.
    for (const WorkerStatus& s : host.statuses) {
        EXPECT_GE(s.files, lastCount);
        lastCount = s.files;
        if (s.text.startsWith(QStringLiteral("Converting : ")) && !converting.contains(s.text))
            converting << s.text;
    }
    EXPECT_EQ(converting.size(), 5);
    EXPECT_EQ(converting.first(), "Converting : " + r + "/a.png");
}

TEST_F(ConvJobWalk, FollowsMarksAndFolderRules) {
    // Sub-folders are off, so inside the walked row only files directly in it are taken.
    host.options.includeSubfolders = false;
    makeFolder(QStringLiteral("marked/inner"));
    ASSERT_TRUE(images.write(path(QStringLiteral("marked/m.png")), 4, 4, 24, FIF_PNG));
    ASSERT_TRUE(images.write(path(QStringLiteral("marked/inner/deep.png")), 4, 4, 24, FIF_PNG));
    ASSERT_TRUE(images.write(path(QStringLiteral("marked/.hidden.png")), 4, 4, 24, FIF_PNG));
    // A folder with an image name is neither opened nor counted.
    makeFolder(QStringLiteral("marked/folder.png"));  // a plain folder named like an image
    makeFolder(QStringLiteral("unmarked"));
    ASSERT_TRUE(images.write(path(QStringLiteral("unmarked/u.png")), 4, 4, 24, FIF_PNG));
    ASSERT_TRUE(images.write(path(QStringLiteral("skipped.png")), 4, 4, 24, FIF_PNG));
    // Of the three rows, only the first has its last flag set.
    host.rows = {row(root(), QStringLiteral("marked"), false, true),
                 row(root(), QStringLiteral("skipped.png"), true, false),
                 row(root(), QStringLiteral("unmarked"), false, false)};

    const ConvJobResult result = run();

    // Only marked/m.png: no sub-folder without "subfolders", no hidden file, no unmarked row.
    EXPECT_EQ(result.filesProcessed, 1);
    EXPECT_THAT(filesBelow(path(QStringLiteral("Converted"))), ElementsAreArray({"marked/m.PNG"}));
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains("Scanning " + path(QStringLiteral("marked"))));
    // The unmarked folder never appears in the log, not even as scanned.
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("unmarked")));
}

// Given the files of the download before it, the job names in its log each file that was there before,
// converts it or leaves it out, and counts both kinds; it reports what it wrote. Paths are compared
// whatever the spelling of their folders.
TEST_F(ConvJobWalk, TellsThisRunsFilesFromOlderOnesAndMayLeaveTheOlderOnesOut) {
    for (const char* name : {"new.png", "old.png", "sub/new2.png", "sub/old2.png"}) {
        makeFolder(QStringLiteral("sub"));
        ASSERT_TRUE(images.write(path(QString::fromLatin1(name)), 4, 4, 24, FIF_PNG));
    }
    const QString r = root();
    const struct {
        bool only;
        QStringList marks;  // the log line of each older file
        QStringList totals;
        QStringList outputs;
    } cases[] = {
        {false,
         {"From before this run : " + r + "/old.png", "From before this run : " + r + "/sub/old2.png"},
         {"Files from this run's download : 2", "Files from before this run : 2"},
         {"new.PNG", "old.PNG", "sub/new2.PNG", "sub/old2.PNG"}},
        {true,
         {"Left out, from before this run : " + r + "/old.png",
          "Left out, from before this run : " + r + "/sub/old2.png"},
         {"Files from this run's download : 2", "Files from before this run, left out : 2"},
         {"new.PNG", "sub/new2.PNG"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.only);
        QDir(path(QStringLiteral("Converted"))).removeRecursively();
        listRoot();
        // The keys are given with "." and ".." in them and must still match new.png and
        // sub/new2.png, so paths are compared after normalising.
        host.options.thisRunFiles = runFileKeys({r + "/./new.png", r + "/sub/../sub/new2.png"});
        host.options.onlyThisRunFiles = c.only;

        const ConvJobResult result = run();

        const QStringList lines = logLines();
        QStringList marks;
        for (const QString& line : lines)
            if (line.contains(QStringLiteral("before this run : ") + r))
                marks << line;
        EXPECT_THAT(marks, ElementsAreArray(c.marks));
        // The two totals are the last lines of the log, after the usual closing lines.
        EXPECT_THAT(lines.mid(lines.size() - c.totals.size()), ElementsAreArray(c.totals));
        EXPECT_EQ(result.filesProcessed, c.only ? 2 : 4);
        ASSERT_TRUE(result.runFiles);
        EXPECT_EQ(result.runFiles->fromThisRun, 2);
        // In either mode the two older files are counted once, as converted or as left out.
        EXPECT_EQ(result.runFiles->fromBefore + result.runFiles->leftOut, 2);
        EXPECT_THAT(filesBelow(path(QStringLiteral("Converted"))), ElementsAreArray(c.outputs));
        QStringList written;
        // outputsWritten holds absolute paths; they are made relative to Converted/ and compared
        // in any order.
        for (const QString& output : result.outputsWritten)
            written << QDir(path(QStringLiteral("Converted"))).relativeFilePath(output);
        EXPECT_THAT(written, UnorderedElementsAreArray(c.outputs));
    }
}

// walked/link.png links to a folder: it is opened as an image, counted and failed, but its folder
// is not entered. walked/loop is a link without an image name and gives no log line at all.
TEST_F(ConvJobWalk, LinkedFolderWithAnImageNameIsCountedButNotEntered) {
    makeFolder(QStringLiteral("real"));
    ASSERT_TRUE(images.write(path(QStringLiteral("real/r.png")), 4, 4, 24, FIF_PNG));
    makeFolder(QStringLiteral("walked"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("real")), path(QStringLiteral("walked/link.png"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("real")), path(QStringLiteral("walked/loop"))));
    host.rows = {row(root(), QStringLiteral("walked"), false, true)};

    const ConvJobResult result = run();

    EXPECT_EQ(result.filesProcessed, 1);
    EXPECT_EQ(result.filesFailed, 1);
    QStringList expected = kOpening;
    expected << QStringLiteral("Root items loaded")
             << QStringLiteral("Current item is folder, going to the sublevel")
             << "Scanning " + path(QStringLiteral("walked"))
             << "Open image : " + path(QStringLiteral("walked/link.png")) << closing(1);
    EXPECT_THAT(logLines(), ElementsAreArray(expected));
}

// A second run with sub-folders on finds the first run's output in the tree and passes it over, as a
// marked row too; a folder whose name only starts the same is walked.
TEST_F(ConvJobWalk, NeverWalksIntoTheFolderItWritesInto) {
    // One output setting: whether output goes to another folder, that folder below the root, and
    // what both runs should leave in it.
    struct Case {
        bool saveToOther;
        QString output;  // below the root
        QStringList converted;
    };
    // The second case spells its folder with a trailing slash, so the scan check compares against
    // cleanPath. Converted2 only starts like the output name and is still walked.
    const QList<Case> cases = {
        {false, QStringLiteral("Converted"), {"Converted2/c.PNG", "a.PNG", "sub/b.PNG"}},
        {true, QStringLiteral("sub/out/"), {"Converted2/c.PNG", "a.PNG", "sub/b.PNG"}},
    };
    ASSERT_TRUE(images.write(path(QStringLiteral("a.png")), 4, 4, 24, FIF_PNG));
    makeFolder(QStringLiteral("sub"));
    ASSERT_TRUE(images.write(path(QStringLiteral("sub/b.png")), 4, 4, 24, FIF_PNG));
    makeFolder(QStringLiteral("Converted2"));
    ASSERT_TRUE(images.write(path(QStringLiteral("Converted2/c.png")), 4, 4, 24, FIF_PNG));
    for (const Case& c : cases) {
        host.options.saveToOther = c.saveToOther;
        host.options.saveToPath = path(c.output);
        // The second round's listing includes the first round's output folder, which must not be
        // scanned or converted again.
        for (int round = 1; round <= 2; ++round) {
            listRoot();
            run();
        }
        EXPECT_THAT(filesBelow(path(c.output)), ElementsAreArray(c.converted)) << c.output.toStdString();
        EXPECT_FALSE(logLines().contains("Scanning " + QDir::cleanPath(path(c.output))))
            << c.output.toStdString();
        // The output is removed so the next case starts from the sources alone.
        ASSERT_TRUE(QDir(path(c.output)).removeRecursively());
    }
}

TEST_F(ConvJobWalk, NoMarkedRowStillWritesTheWholeLog) {
    ASSERT_TRUE(images.write(path(QStringLiteral("a.png")), 4, 4, 24, FIF_PNG));
    // The only row does not have its last flag set, so nothing is walked, yet the log still opens
    // and closes in full with a total of 0.
    host.rows = {row(root(), QStringLiteral("a.png"), true, false)};
    run();
    QStringList expected = kOpening;
    expected << QStringLiteral("Root items loaded") << closing(0);
    EXPECT_THAT(logLines(), ElementsAreArray(expected));
}

TEST_F(ConvJobWalk, CancelBetweenFilesFinishesTheCurrentOneOnly) {
    for (const char* name : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(images.write(path(QLatin1String(name)), 8, 8, 24, FIF_PNG));
    listRoot();
    // Cancel is asked for once the counter reaches 1: a.png is finished, and b.png and c.png are
    // never opened.
    host.cancelWhen = [](const WorkerStatus& s) { return s.files == 1; };

    const ConvJobResult result = run();

    EXPECT_EQ(result.filesProcessed, 1);
    EXPECT_THAT(filesBelow(path(QStringLiteral("Converted"))), ElementsAreArray({"a.PNG"}));
    // A cancelled run still ends with the closing lines, counting only what was done.
    EXPECT_THAT(logLines().mid(logLines().size() - 3), ElementsAreArray(closing(1)));
}

TEST_F(ConvJobWalk, CancelDuringAMultiPageFileFinishesAllItsPages) {
    ASSERT_TRUE(images.writeMultiPageTiff(path(QStringLiteral("a.tif")), {{10, 10}, {12, 10}, {14, 10}}));
    ASSERT_TRUE(images.write(path(QStringLiteral("b.png")), 8, 8, 24, FIF_PNG));
    listRoot();
    // Cancel is asked for as soon as a status names a.tif. All three of its pages are still
    // written, and b.png is skipped.
    host.cancelWhen = [](const WorkerStatus& s) { return s.text.endsWith(QStringLiteral("a.tif")); };

    const ConvJobResult result = run();

    EXPECT_EQ(result.filesProcessed, 1);
    EXPECT_THAT(filesBelow(path(QStringLiteral("Converted"))),
                ElementsAreArray({"a.PNG", "a_1.PNG", "a_2.PNG"}));
}

TEST_F(ConvJobWalk, CancelWhileListingAFolderHandlesNothingOfIt) {
    makeFolder(QStringLiteral("many"));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(images.write(path(QStringLiteral("many/%1.png").arg(i)), 4, 4, 24, FIF_PNG));
    listRoot();
    // The status text has a colon after "Scanning", unlike the log line. Cancelling there leaves
    // every file in the folder untouched, and Converted is never created.
    host.cancelWhen = [](const WorkerStatus& s) { return s.text.startsWith(QStringLiteral("Scanning : ")); };

    const ConvJobResult result = run();

    EXPECT_EQ(result.filesProcessed, 0);
    EXPECT_FALSE(QDir(path(QStringLiteral("Converted"))).exists());
    QStringList expected = kOpening;
    expected << QStringLiteral("Root items loaded")
             << QStringLiteral("Current item is folder, going to the sublevel")
             << "Scanning " + path(QStringLiteral("many")) << closing(0);
    EXPECT_THAT(logLines(), ElementsAreArray(expected));
}

TEST_F(ConvJobWalk, CancelBeforeTheWalkSkipsItButNotTheClosingLines) {
    ASSERT_TRUE(images.write(path(QStringLiteral("a.png")), 4, 4, 24, FIF_PNG));
    listRoot();
    // Cancelled before the run: no root items are loaded, but the closing lines are still written.
    host.cancelled = true;
    run();
    QStringList expected = kOpening;
    expected << closing(0);
    EXPECT_THAT(logLines(), ElementsAreArray(expected));
}

TEST_F(ConvJobWalk, MissingLibraryCountsFilesWithoutOpeningThem) {
    ASSERT_TRUE(images.write(path(QStringLiteral("a.png")), 4, 4, 24, FIF_PNG));
    ASSERT_TRUE(images.write(path(QStringLiteral("b.png")), 4, 4, 24, FIF_PNG));
    listRoot();

    // run() is given a library path that does not exist. Files are still walked and counted, but
    // none is opened, and the "Graphical library loaded" line is missing.
    const ConvJobResult result = run({m_dir.path() + QStringLiteral("/no/libfreeimage.so.3")});

    EXPECT_FALSE(result.libraryBound);
    EXPECT_EQ(result.filesProcessed, 2);
    EXPECT_THAT(logLines(),
                ElementsAreArray({"Image converter started at", "Preparing to convert...", "Params loaded",
                                  "Root items loaded", "Graphical library closed",
                                  "Image converter stopped at", "Total images converted : 2"}));
    EXPECT_FALSE(QDir(path(QStringLiteral("Converted"))).exists());
}

TEST_F(ConvJobWalk, SizeTextThatIsNotANumberEndsTheJobBeforeAnyFile) {
    ASSERT_TRUE(images.write(path(QStringLiteral("a.png")), 4, 4, 24, FIF_PNG));
    listRoot();
    // A width that does not parse stops the job before "Params loaded"; the run is not completed
    // and no output is written.
    host.options.widthText = QStringLiteral("6x0");

    const ConvJobResult result = run();

    EXPECT_FALSE(result.completed);
    EXPECT_THAT(logLines(), ElementsAreArray({"Image converter started at", "Preparing to convert..."}));
    EXPECT_FALSE(QDir(path(QStringLiteral("Converted"))).exists());
}

TEST_F(ConvJobWalk, LogThatCannotBeCreatedEndsTheJobAtOnce) {
    ASSERT_TRUE(images.write(path(QStringLiteral("a.png")), 4, 4, 24, FIF_PNG));
    listRoot();
    ConvJob::Setup setup;
    // The log's folder does not exist, so the job ends before sending any status.
    setup.logPath = m_dir.path() + QStringLiteral("/missing-folder/progress.log");
    const ConvJobResult result = ConvJob(host, setup).run();
    EXPECT_FALSE(result.completed);
    EXPECT_TRUE(host.statuses.isEmpty());
    EXPECT_FALSE(QDir(path(QStringLiteral("Converted"))).exists());
}

// The log is a pipe whose reader goes away just before the first file, so the next line cannot be written.
TEST_F(ConvJobWalk, LogWriteFailureInTheMiddleStopsAllFurtherWork) {
    for (const char* name : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(images.write(path(QLatin1String(name)), 8, 8, 24, FIF_PNG));
    listRoot();
    const QByteArray fifo = QFile::encodeName(m_dir.path() + "/log.fifo");
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    // SIGPIPE is ignored so that writing to the pipe after its reader closes fails with an error
    // instead of ending the test process.
    std::signal(SIGPIPE, SIG_IGN);
    // The reader opens without blocking, so this call does not wait for a writer; the job then
    // opens the pipe for writing with a reader present.
    int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    host.cancelWhen = [&](const WorkerStatus& s) {
        // The reader is closed at the first "Converting" status, so the next log line finds no
        // reader. reader becomes -1 so this happens only once, and the check below can show it
        // happened.
        if (s.text.startsWith("Converting : ") && reader >= 0) {
            ::close(reader);
            reader = -1;
        }
        return false;
    };

    ConvJob::Setup setup;
    setup.logPath = QString::fromLocal8Bit(fifo);
    const ConvJobResult result = ConvJob(host, setup).run();

    EXPECT_EQ(reader, -1);
    EXPECT_FALSE(result.completed);
    // Not even the first file counts as processed, and no output folder is made.
    EXPECT_EQ(result.filesProcessed, 0);
    EXPECT_FALSE(QDir(path("Converted")).exists());
}

}  // namespace
