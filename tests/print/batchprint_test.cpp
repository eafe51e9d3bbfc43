// vantorix-batch print from a terminal, against the private CUPS queue.
#include "print/printjobfixture.h"

#include <QProcess>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Runs the built vantorix-batch program as a separate process and reads its exit status, output
// and printed jobs.
class BatchPrint : public PrintJobTest {
protected:
    struct Outcome {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Outcome runBatch(const QStringList& args) const {
        QProcess process;
        // Every run gets "print --log" and the fixture's log path ahead of its own arguments, so
        // the fixture's log lines come from it.
        process.start(QStringLiteral(VANTORIX_PROGRAM_DIR "/vantorix-batch"),
                      QStringList{QStringLiteral("print"), QStringLiteral("--log"), logPath()} + args);
        // The wait is capped at two minutes; the exit status and output are read even if it runs
        // out.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }
};

TEST_F(BatchPrint, PrintsTheFolderOrTheNamedEntries) {
    writeBlack("a.png", 20, 20);
    writeBlack("b.png", 20, 20);
    const Outcome all = runBatch({root()});
    EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_TRUE(all.out.contains("Total files printed : 2"));
    // With --quiet nothing reaches standard output; naming b.png after the folder prints that
    // entry alone.
    const Outcome named = runBatch({QStringLiteral("--quiet"), root(), QStringLiteral("b.png")});
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_TRUE(named.out.isEmpty());
    // Printed titles gather over both runs: two from the first, one from the second.
    EXPECT_THAT(printedTitles(), ElementsAre("Image file - a.png", "Image file - b.png", "Image file - b.png"));
}

TEST_F(BatchPrint, AFileThatCannotBePrintedGivesStatusOne) {
    writeBlack("a.png", 20, 20);
    // The bytes open like a JPEG and then stop being one, so the file cannot be printed.
    writeText("broken.jpg", "\xff\xd8\xff not a picture");
    const Outcome outcome = runBatch({root()});
    EXPECT_EQ(outcome.exitCode, 1);
    // A TIFF the library opens with no pages printed nothing either.
    writeText("cut.tif", QByteArray("II*\0garbage", 11));
    const Outcome noPages = runBatch({root(), QStringLiteral("a.png"), QStringLiteral("cut.tif")});
    EXPECT_EQ(noPages.exitCode, 1);
    EXPECT_TRUE(noPages.out.contains("cut.tif is multibitmap image, processing...")) << noPages.out.toStdString();
    // a.png prints once in each of the two runs; the broken files add no titles.
    EXPECT_THAT(printedTitles(), ElementsAre("Image file - a.png", "Image file - a.png"));
}

TEST_F(BatchPrint, NoSuchPrinterOrBadUsagePrintsNothing) {
    writeBlack("a.png", 20, 20);
    const Outcome noPrinter = runBatch({QStringLiteral("--printer"), QStringLiteral("no-such-queue"), root()});
    // Status 2 marks a run refused before anything prints: an unknown queue, a missing folder or a
    // rejected option.
    EXPECT_EQ(noPrinter.exitCode, 2);
    EXPECT_TRUE(noPrinter.err.contains("no printer named 'no-such-queue'")) << noPrinter.err.toStdString();
    EXPECT_EQ(runBatch({root() + QStringLiteral("/missing")}).exitCode, 2);
    EXPECT_EQ(runBatch({QStringLiteral("--fit-all"), root()}).exitCode, 2);
    EXPECT_TRUE(printedJobs().isEmpty());
}

TEST_F(BatchPrint, TheNamedPrinterIsUsed) {
    writeBlack("a.png", 20, 20);
    // The queue name comes from the private test server, so this is a queue that exists.
    const Outcome outcome = runBatch({QStringLiteral("--printer"), server()->queueName(), root()});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_THAT(printedTitles(), ElementsAre("Image file - a.png"));
}

}  // namespace
