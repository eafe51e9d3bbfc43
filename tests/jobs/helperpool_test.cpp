// Converting with helper processes: the same log, counters and files as one file after the other, and
// a helper that crashes, hangs or runs out of memory costs one file only.
#include "support/convjobfixture.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gmock/gmock.h>

#include <unistd.h>

using ::testing::ElementsAreArray;

namespace {

// A file that cannot be opened reads as an empty array rather than stopping the test, so a missing
// output only shows as a difference where the contents are compared.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Processes of ours that are still running (zombies and the dead excluded).
int runningChildren() {
    // Counts entries of /proc whose parent is this process and whose state is not the zombie
    // letter "Z"; an entry whose stat cannot be opened is skipped.
    int count = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // A stat line reads like "123 (helper) S 456 ...": the text after the first ')' starts
        // with the state letter, then the parent's pid, so splitting there keeps spaces in the
        // command name out of the fields.
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
        if (fields.size() > 1 && fields[1].toInt() == getpid() && fields[0] != "Z")
            ++count;
    }
    return count;
}

// An icon of 198 bytes whose one 1-bit picture claims 65535 x 32767 pixels (the doubled height
// counts the mask too); the library reads that many, mostly from past the file's end.
QByteArray iconClaimingBillionsOfPixels() {
    // The hex holds only the headers; the resize below pads with zero bytes up to 198, and those
    // zeros are all the pixel data the file actually has.
    QByteArray icon = QByteArray::fromHex(
        "000001000100"                      // icon directory, one entry
        "1010020001000100b000000016000000"  // the entry, at offset 22
        "28000000ffff0000ffff000001000100"  // bitmap header: 65535 x 65535
        "000000000000000000000000000000000000000000000000"
        "00000000ffffff00");  // black and white
    icon.resize(198, '\0');
    return icon;
}

// Builds source trees and runs the same conversion with different job counts; the fixture's
// options persist between runs within a test, so each test sets every option it relies on.
class HelperPool : public ConvJobTest {
protected:
    // Mixes formats, bit depths, multi-page TIFFs, a truncated PNG that must fail and two levels
    // of subfolders; includeSubfolders is needed for the sub/ files to be converted at all, and
    // listRoot comes last, after every file exists.
    void makeMixedTree() {
        host.options.includeSubfolders = true;
        ASSERT_TRUE(images.write(path("alpha.png"), 61, 37, 32, FIF_PNG));
        ASSERT_TRUE(images.write(path("grey.bmp"), 40, 30, 8, FIF_BMP));
        ASSERT_TRUE(images.write(path("photo.jpg"), 300, 200, 24, FIF_JPEG));
        ASSERT_TRUE(images.writeMultiPageTiff(path("pages.tif"), {{30, 20}, {41, 20}, {52, 33}}));
        ASSERT_TRUE(images.write(path("pages_1.png"), 12, 12, 24, FIF_PNG));  // collides with the second page
        // Only the PNG signature followed by text, so decoding fails the same way with or without
        // helpers.
        writeText("broken.png", "\x89PNG\r\n\x1a\n this is cut short");
        makeFolder("sub/deeper");
        ASSERT_TRUE(images.write(path("sub/one.bmp"), 16, 16, 1, FIF_BMP));
        ASSERT_TRUE(images.write(path("sub/deeper/two.png"), 33, 21, 24, FIF_PNG));
        ASSERT_TRUE(images.writeMultiPageTiff(path("sub/deeper/scan.tif"), {{20, 20}, {21, 21}}));
        listRoot();
    }

    // Everything a run produces that must match between job counts: counters, the log in order,
    // and each output file's bytes keyed by its path below Converted.
    struct Run {
        ConvJobResult result;
        QStringList log;
        QMap<QString, QByteArray> files;
    };
    // Converted is removed first so files left by the previous run cannot appear in this run's
    // map.
    Run convertWith(int jobs) {
        QDir(path("Converted")).removeRecursively();
        Run run;
        run.result = runWithJobs(jobs);
        run.log = logLines();
        for (const QString& file : filesBelow(path("Converted")))
            run.files.insert(file, contents(path("Converted/" + file)));
        return run;
    }
    // The log is compared line by line in order, so a run with helpers must report files in the
    // order the sequential run does.
    static void expectSame(const Run& one, const Run& many) {
        EXPECT_THAT(many.log, ElementsAreArray(one.log));
        EXPECT_EQ(many.result.filesProcessed, one.result.filesProcessed);
        EXPECT_EQ(many.result.filesFailed, one.result.filesFailed);
        EXPECT_EQ(many.files.keys(), one.files.keys());
        // The key lists already matched, so walking one run's keys covers both; the file name is
        // streamed on failure to show which output differs.
        for (const QString& file : one.files.keys())
            EXPECT_TRUE(many.files.value(file) == one.files.value(file)) << file.toStdString();
    }
};

TEST_F(HelperPool, GivesWhatOneFileAfterTheOtherGives) {
    makeMixedTree();
    // Every format is run twice on the same tree, once with one job and once with four, and the
    // two runs are compared.
    for (int format : {8, 0, 3, 4, 12}) {  // PNG, BMP, JPG, PBM, TIF
        SCOPED_TRACE(format);
        host.options.formatIndex = format;
        const Run one = convertWith(1);
        const Run many = convertWith(4);
        // Guards against both runs agreeing on an almost empty output.
        EXPECT_GT(one.files.size(), 8);
        expectSame(one, many);
    }
}

// Twelve pages are expected: alpha, grey, photo, pages_1, one, two and iptc give one each,
// pages.tif three and scan.tif two, while broken.png fails and adds none.
TEST_F(HelperPool, GathersTheSamePagesIntoTheSingleTiff) {
    makeMixedTree();
    ASSERT_TRUE(QFile::copy(VANTORIX_TEST_DATA_DIR "/photoshop_app13_blocks.jpg", path("iptc.jpg")));
    // Listed again because makeMixedTree listed the root before iptc.jpg was copied in.
    listRoot();
    host.options.formatIndex = 12;
    host.options.singleTiff = true;
    const Run one = convertWith(1);
    const Run many = convertWith(3);
    expectSame(one, many);
    EXPECT_EQ(images.inspectPages(path("Converted/converted.tiff")).size(), 12);
}

TEST_F(HelperPool, ScaledJpegsKeepTheirSizesWhenDecodedSmaller) {
    ASSERT_TRUE(images.write(path("big.jpg"), 2000, 1500, 24, FIF_JPEG));
    ASSERT_TRUE(images.write(path("odd.jpg"), 1999, 333, 24, FIF_JPEG));
    ASSERT_TRUE(images.write(path("small.jpg"), 100, 80, 24, FIF_JPEG));
    listRoot();
    host.options.keepSize = false;
    host.options.widthText = "240";
    host.options.heightText = "180";
    host.options.formatIndex = 8;
    // This first run's sizes are the reference that the runs with one and two jobs must reproduce
    // for every file.
    runWithJobs(1, 0, false);
    QMap<QString, QSize> exact;
    for (const QString& file : filesBelow(path("Converted"))) {
        const auto info = images.inspect(path("Converted/" + file));
        exact.insert(file, QSize(info.width, info.height));
    }
    for (int jobs : {1, 2}) {
        QDir(path("Converted")).removeRecursively();
        runWithJobs(jobs);
        for (const QString& file : exact.keys()) {
            const auto info = images.inspect(path("Converted/" + file));
            EXPECT_EQ(QSize(info.width, info.height), exact.value(file)) << file.toStdString();
            EXPECT_EQ(info.bpp, 24);
        }
    }
    // 2000 x 1500 has the box's 4:3 proportions and fills 240 x 180 exactly.
    EXPECT_EQ(exact.value("big.PNG"), QSize(240, 180));
    // 1999 x 333 is limited by its width: 333 x 240 / 1999 is about 39.98, which rounds to 40.
    EXPECT_EQ(exact.value("odd.PNG"), QSize(240, 40));
}

TEST_F(HelperPool, APictureOfBillionsOfPixelsFailsAlikeWithAndWithoutHelpers) {
    writeText("bomb.ico", iconClaimingBillionsOfPixels());
    ASSERT_TRUE(images.write(path("small.png"), 20, 10, 24, FIF_PNG));
    listRoot();
    // Each pair gives a format index and the one output expected from small.png; the icon must
    // fail in every one of them.
    for (const auto& [format, written] : {std::pair{13, "small.XPM"}, {8, "small.PNG"}, {3, "small.JPG"}}) {
        SCOPED_TRACE(format);
        host.options.formatIndex = format;
        const Run one = convertWith(1);
        EXPECT_EQ(one.result.filesFailed, 1);
        EXPECT_THAT(one.files.keys(), ElementsAreArray({written}));
        expectSame(one, convertWith(2));
    }
}

// Runs the same batch once for each fault name; TearDown clears both variables so the tests that
// follow do not inherit a fault or the temporary folder.
class HelperFaults : public HelperPool, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        qunsetenv("VANTORIX_IMAGEWORK_FAULT");
        qunsetenv("TMPDIR");
    }
};

TEST_P(HelperFaults, CostOneFileOnly) {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"})
        ASSERT_TRUE(images.write(path(QLatin1String(name)), 20, 20, 24, FIF_PNG));
    listRoot();
    host.options.formatIndex = 8;
    // The value pairs the parameter with c.png, the one file this test expects to fail.
    qputenv("VANTORIX_IMAGEWORK_FAULT", QByteArray(GetParam()) + ":c.png");
    const QString temp = m_dir.path() + "/temp";
    QDir().mkpath(temp);
    // Scratch files go into a fresh folder of their own, so the emptiness check after the run sees
    // anything a helper left behind.
    qputenv("TMPDIR", QFile::encodeName(temp));

    // Two jobs with a per-file limit of 3000 ms, which bounds how long the hang case can keep the
    // batch waiting.
    const ConvJobResult result = runWithJobs(2, 3000);

    // A killed helper leaves no scratch file behind.
    EXPECT_TRUE(QDir(temp).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.filesProcessed, 5);
    EXPECT_EQ(result.filesFailed, 1);
    EXPECT_THAT(filesBelow(path("Converted")), ElementsAreArray({"a.PNG", "b.PNG", "d.PNG", "e.PNG"}));
    const QStringList lines = logLines();
    // The failed file still has its "Open image" line, and the next line belongs to d.png, so
    // nothing about c.png is written out of order.
    const qsizetype at = lines.indexOf("Open image : " + path("c.png"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.value(at + 1), "Open image : " + path("d.png"));
    // The failed file counts among the five in the total.
    EXPECT_EQ(lines.value(lines.size() - 1), "Total images converted : 5");
    // Checks that crashed, hung or out-of-memory helpers have all been reaped.
    EXPECT_EQ(runningChildren(), 0);
}

INSTANTIATE_TEST_SUITE_P(CrashHangAndMemory, HelperFaults, ::testing::Values("crash", "hang", "memory"));

// With four jobs, helpers may already be working on files after f02 when the third file is
// reported; none of that work may leave an output file or a log line.
TEST_F(HelperPool, CancelLeavesNothingOfTheFilesStartedAhead) {
    const FiBitmap picture = images.make(400, 300, 24);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(
            images.save(FIF_BMP, picture.get(), path(QStringLiteral("f%1.bmp").arg(i, 2, 10, QChar(u'0')))));
    listRoot();
    host.options.formatIndex = 8;
    // Cancels as soon as the status reports three files done.
    host.cancelWhen = [](const WorkerStatus& s) { return s.files == 3; };

    const ConvJobResult result = runWithJobs(4);

    EXPECT_EQ(result.filesProcessed, 3);
    EXPECT_THAT(filesBelow(path("Converted")), ElementsAreArray({"f00.PNG", "f01.PNG", "f02.PNG"}));
    const QStringList lines = logLines();
    EXPECT_FALSE(lines.join(u'\n').contains("f03"));
    EXPECT_EQ(lines.value(lines.size() - 1), "Total images converted : 3");
    EXPECT_EQ(runningChildren(), 0);
}

// A file's time limit is for its helper's work, not for the wait until the job reads the result: b's
// picture, larger than a pipe holds, waits while the job is held up past the limit after a.
TEST_F(HelperPool, AResultWaitingToBeReadIsNotLostToTheTimeLimit) {
    ASSERT_TRUE(images.write(path("a.png"), 10, 10, 24, FIF_PNG));
    ASSERT_TRUE(images.write(path("b.png"), 400, 300, 24, FIF_PNG));
    listRoot();
    // 400 x 300 at 3 bytes a pixel is 360 000 bytes, far more than a pipe buffers, so b's helper
    // must wait for the job to read it.
    host.options.formatIndex = 0;  // BMP: 360 000 bytes for b
    constexpr int kLimitMs = 1500;
    bool heldUp = false;
    // Holds the job once, right after the first file, for twice the limit (3000 ms), while b's
    // result sits unread.
    host.cancelWhen = [&](const WorkerStatus& s) {
        if (s.files == 1 && !heldUp) {
            heldUp = true;
            QThread::msleep(2 * kLimitMs);
        }
        return false;
    };
    const ConvJobResult result = runWithJobs(2, kLimitMs);
    EXPECT_TRUE(heldUp);
    EXPECT_EQ(result.filesFailed, 0);
    EXPECT_THAT(filesBelow(path("Converted")), ElementsAreArray({"a.BMP", "b.BMP"}));
}

// The helper path points to nothing, so the job must fall back to converting in-process and set
// helpersMissing.
TEST_F(HelperPool, WithoutTheHelperProgramTheFilesAreConvertedHereAndTheCallerIsTold) {
    ASSERT_TRUE(images.write(path("a.png"), 10, 10, 24, FIF_PNG));
    listRoot();
    host.options.formatIndex = 8;
    ConvJob::Setup setup;
    setup.logPath = logPath();
    setup.jobs = 2;
    setup.helperProgram = m_dir.path() + "/no-such-helper";
    const ConvJobResult result = ConvJob(host, setup).run();
    EXPECT_TRUE(result.helpersMissing);
    EXPECT_EQ(result.filesFailed, 0);
    EXPECT_TRUE(QFile::exists(path("Converted/a.PNG")));
}

// Six files on two helpers: both helpers crash (on c and d), and neither can be restarted because
// the program copy has already been deleted, so e and f must be converted in-process.
TEST_F(HelperPool, WhenNoHelperCanBeRestartedTheRestIsConvertedHere) {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png"})
        ASSERT_TRUE(images.write(path(QLatin1String(name)), 20, 20, 24, FIF_PNG));
    listRoot();
    host.options.formatIndex = 8;
    // The helper program goes away once the job has started; the two helpers then die on c and d.
    const QString helper = m_dir.path() + "/helper-copy";
    ASSERT_TRUE(QFile::copy(VANTORIX_PROGRAM_DIR "/vantorix-imagework", helper));
    host.cancelWhen = [&](const WorkerStatus& s) {
        // The copy is deleted only after the helpers have been started from it, when a.png is
        // reported.
        if (s.text.endsWith("a.png"))
            QFile::remove(helper);
        return false;
    };
    qputenv("VANTORIX_IMAGEWORK_FAULT", "crash:c.png,d.png");
    ConvJob::Setup setup;
    setup.logPath = logPath();
    setup.jobs = 2;
    setup.helperProgram = helper;
    const ConvJobResult result = ConvJob(host, setup).run();
    // Cleared right after the run, since this fixture's TearDown does not clear it.
    qunsetenv("VANTORIX_IMAGEWORK_FAULT");

    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.filesProcessed, 6);
    EXPECT_EQ(result.filesFailed, 2);
    EXPECT_THAT(filesBelow(path("Converted")), ElementsAreArray({"a.PNG", "b.PNG", "e.PNG", "f.PNG"}));
}

// The b_ prefix puts the known bad file between a.jpg and c.jpg, so the batch has to carry on past
// it; only the files on either side are required to convert.
TEST_F(HelperPool, AFileKnownToCrashTheDecoderDoesNotStopTheBatch) {
    ASSERT_TRUE(
        QFile::copy(VANTORIX_TEST_DATA_DIR "/truncated_exif_dpi.jpg", path("b_truncated_exif_dpi.jpg")));
    ASSERT_TRUE(images.write(path("a.jpg"), 50, 40, 24, FIF_JPEG));
    ASSERT_TRUE(images.write(path("c.jpg"), 50, 40, 24, FIF_JPEG));
    listRoot();
    host.options.formatIndex = 8;
    const ConvJobResult result = runWithJobs(2);
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.filesProcessed, 3);
    EXPECT_TRUE(QFile::exists(path("Converted/a.PNG")));
    EXPECT_TRUE(QFile::exists(path("Converted/c.PNG")));
}

// zout is emptied and recreated before each run so both runs start from the same tree; the two
// logs are kept to be compared at the end.
TEST_F(HelperPool, OutputFolderInsideTheTreeIsPassedOverAsWithoutHelpers) {
    // The output folder lies inside the tree, after the files that write into it: it is never walked,
    // whether the files are converted ahead or one after the other.
    host.options.includeSubfolders = true;
    host.options.saveToOther = true;
    host.options.saveToPath = path("zout");
    host.options.formatIndex = 8;
    for (const char* name : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(images.write(path(QLatin1String(name)), 10, 10, 24, FIF_PNG));
    makeFolder("zout");
    listRoot();
    QStringList logs[2];
    for (int jobs : {1, 3}) {
        QDir(path("zout")).removeRecursively();
        makeFolder("zout");
        runWithJobs(jobs);
        // Index 0 holds the one-job log, index 1 the three-job log.
        logs[jobs == 1 ? 0 : 1] = logLines();
        EXPECT_THAT(filesBelow(path("zout")), ElementsAreArray({"a.PNG", "b.PNG", "c.PNG"}));
    }
    EXPECT_THAT(logs[1], ElementsAreArray(logs[0]));
}

}  // namespace
