// vantorix-batch convert, run as a user would run it.
#include "support/convjobfixture.h"
#include "support/referencepixels.h"
#include "support/samplefiles.h"
#include "support/toolprocess.h"

#include <QDir>
#include <QProcess>

#include <gmock/gmock.h>

#include <unistd.h>
#include <csignal>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// An exitCode of -1 marks a process that did not exit normally (see batch()).
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

class BatchConvert : public ConvJobTest {
protected:
    // The log goes into the fixture's temporary folder, so each test reads only its own runs.
    QString log() const { return m_dir.path() + "/batch.log"; }

    // Waits up to 120 seconds. Output and error are read after the process ends and decoded from
    // the local 8-bit encoding.
    Outcome batch(QStringList args) {
        QProcess p;
        p.start(VANTORIX_PROGRAM_DIR "/vantorix-batch", args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }
    // Every convert run writes its log to the same file, which fileLog() then reads back.
    Outcome convert(const QStringList& args) { return batch(QStringList{"convert", "--log", log()} + args); }

    // The log's lines end in CRLF. Splitting leaves an empty element after the final line end, and
    // removeLast() drops it. A missing log gives an empty list.
    QStringList fileLog() const {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
        lines.removeLast();
        return lines;
    }
};

// Each bad argument list must exit with 2 and write exactly one stderr line, prefixed with the
// command's name.
TEST_F(BatchConvert, RefusesBadUsageWithAOneLineReason) {
    ASSERT_TRUE(images.write(path("a.png"), 4, 4, 24, FIF_PNG));
    // The rows cover an unknown target format, a box without a height, a zero side, an unknown
    // unit, units without a box, a single TIFF without --to tif, a missing folder, a named file
    // that is not there, no folder, an unknown option, and a bad --jobs.
    const QStringList bad[] = {
        {"--to", "jxl", root()},
        {"--box", "640", root()},
        {"--box", "0x480", root()},
        {"--box", "6x4", "--units", "mm", root()},
        {"--units", "cm", root()},
        {"--single-tiff", root()},
        {path("missing")},
        {root(), "nothere.png"},
        {},
        {"--frobnicate", root()},
        {"--jobs", "0", root()},
        {"--jobs", "x", root()},
    };
    for (const QStringList& args : bad) {
        const Outcome o = convert(args);
        EXPECT_EQ(o.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
        EXPECT_TRUE(o.err.startsWith("vantorix-batch convert: ")) << o.err.toStdString();
    }
    // Although every run passed --log, refused usage never creates the log.
    EXPECT_FALSE(QFile::exists(log()));
    // An unknown command is bad usage as well, while --help, for the program or for convert, exits
    // 0.
    EXPECT_EQ(batch({"unknown-command"}).exitCode, 2);
    const Outcome help = batch({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("convert"));
    EXPECT_EQ(batch({"convert", "--help"}).exitCode, 0);
}

// Only print paints: the other commands and the helpers start without Qt's painting libraries and the
// print service's client, and print without its module says so and does nothing.
TEST_F(BatchConvert, OnlyPrintingLoadsThePaintingLibraries) {
    // objdump -p prints each program's dynamic section, so a NEEDED entry for any of these
    // libraries would show in the headers.
    for (const QString program : {"vantorix-batch", "vantorix-imagework"}) {
        QByteArray headers;
        QString error;
        ASSERT_TRUE(runTool("objdump", {"-p", VANTORIX_PROGRAM_DIR "/" + program}, &headers, &error))
            << error.toStdString();
        for (const char* library : {"libQt6Gui", "libQt6PrintSupport", "libQt6Widgets", "libcups"})
            EXPECT_FALSE(headers.contains(library)) << program.toStdString() << " needs " << library;
    }
    // A copy alone in the temporary folder has no printing module beside it. print must then exit
    // 1 with that message.
    const QString alone = m_dir.path() + "/vantorix-batch";
    ASSERT_TRUE(QFile::copy(VANTORIX_PROGRAM_DIR "/vantorix-batch", alone));
    QProcess p;
    p.start(alone, {"print", root()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("the printing module cannot be loaded"));
}

TEST_F(BatchConvert, ConvertsATreeIntoAnotherFolderAndEchoesTheLog) {
    ASSERT_TRUE(images.write(path("wide.png"), 200, 100, 32, FIF_PNG));
    makeFolder("sub");
    ASSERT_TRUE(images.writeMultiPageTiff(path("sub/pages.tif"), {{100, 100}, {50, 100}}));
    const QString out = m_dir.path() + "/out";

    const Outcome o =
        convert({"--to", "jpg", "--box", "2x1", "--units", "in", "--subfolders", "--out", out, root()});

    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    // The two pages of pages.tif become pages.JPG and pages_1.JPG. Written extensions are upper
    // case.
    EXPECT_THAT(filesBelow(out), ElementsAre("sub/pages.JPG", "sub/pages_1.JPG", "wide.JPG"));
    EXPECT_EQ(images.inspect(out + "/wide.JPG").width, 144);  // 2 x 72 pixels
    // The second page, 50x100, fitted into the 144x72 box, is limited by its height: 72 pixels
    // high and 36 wide.
    EXPECT_EQ(images.inspect(out + "/sub/pages_1.JPG").height, 72);
    // Without --quiet, stdout repeats the log line for line. The trailing newline leaves an empty
    // last element, removed before comparing.
    QStringList echoed = o.out.split('\n');
    echoed.removeLast();
    const QStringList log = fileLog();
    EXPECT_EQ(echoed, log);
    // The total counts the two source files, not the three pages written.
    EXPECT_EQ(log.value(log.size() - 1), "Total images converted : 2");
}

// The output folder would have to be made below a regular file: no one, root included, can save there.
TEST_F(BatchConvert, SavesThatFailAreCountedWithTheirCause) {
    ASSERT_TRUE(images.write(path("a.png"), 8, 8, 24, FIF_PNG));
    ASSERT_TRUE(images.write(path("b.png"), 8, 8, 24, FIF_PNG));
    // "plain" is a regular file, so out below it can never be made as a folder.
    writeText("plain", "not a folder");
    const QString out = path("plain/out");
    const QString cause = " (Not a directory)";
    // Both the single-process run and the run with two jobs, each with and without --quiet, must
    // report the failures the same way.
    for (const QString& jobs : {"1", "2"})
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE((jobs + (quiet ? " quiet" : "")).toStdString());
            QStringList args{"--to", "png", "--jobs", jobs, "--out", out, root()};
            if (quiet)
                args.prepend("--quiet");
            const Outcome o = convert(args);
            EXPECT_EQ(o.exitCode, 1);
            // --quiet silences only the echo on stdout; the log file and stderr are still written.
            EXPECT_EQ(o.out.isEmpty(), quiet);
            // Stderr gets one line with the count and the first failure, with the system's cause.
            EXPECT_EQ(o.err, "vantorix-batch: 2 image(s) could not be saved; the first: " + out +
                                 "/a.PNG: Not a directory\n");
            const QStringList lines = fileLog();
            EXPECT_TRUE(lines.contains("Saving image fail : " + out + "/a.PNG" + cause));
            EXPECT_TRUE(lines.contains("Saving image fail : " + out + "/b.PNG" + cause));
            // The log ends with the total and then the number of images not saved.
            EXPECT_THAT(lines.mid(lines.size() - 2),
                        ElementsAre("Total images converted : 2", "Images not saved : 2"));
        }
}

// Files named after the folder limit the conversion to them. The defaults write BMP into
// "Converted" below the folder.
TEST_F(BatchConvert, NamesMarkOnlyThoseRows) {
    for (const char* name : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(images.write(path(QLatin1String(name)), 4, 4, 24, FIF_PNG));
    writeText("notes.txt", "not an image");

    Outcome o = convert({"--quiet", root(), "c.png", "a.png"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.out.isEmpty());
    // notes.txt is neither named nor taken, since it is not an image.
    EXPECT_THAT(filesBelow(path("Converted")), ElementsAre("a.BMP", "c.BMP"));

    // A file that is not an image can be named with --all-files; it fails, and the exit status says so.
    o = convert({"--quiet", "--all-files", root(), "notes.txt"});
    // Naming notes.txt with --all-files opens it; it fails, so the exit status is 1.
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(fileLog().contains("Open image : " + path("notes.txt")));
}

TEST_F(BatchConvert, GathersEveryPageIntoOneTiff) {
    ASSERT_TRUE(images.write(path("a.png"), 10, 10, 24, FIF_PNG));
    ASSERT_TRUE(images.writeMultiPageTiff(path("b.tif"), {{20, 20}, {30, 30}}));
    const Outcome o = convert({"--quiet", "--to", "tif", "--single-tiff", root()});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_THAT(filesBelow(path("Converted")), ElementsAre("converted.tiff"));
    // a.png gives one page and b.tif two, so the single TIFF holds three.
    EXPECT_EQ(images.inspectPages(path("Converted/converted.tiff")).size(), 3);
}

TEST_F(BatchConvert, InterruptFinishesTheFileInProgressAndTheLog) {
    // Forty 1600x1200 bitmaps make the run last long enough to interrupt it midway.
    const FiBitmap big = images.make(1600, 1200, 24);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(
            images.save(FIF_BMP, big.get(), path(QStringLiteral("img%1.bmp").arg(i, 2, 10, QChar(u'0')))));

    // Ctrl-C in a terminal reaches the whole process group, helpers included.
    QProcess p;
    // setsid() makes the child the leader of a new process group, so kill() on the negative pid
    // signals it and its helpers but not the test.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(VANTORIX_PROGRAM_DIR "/vantorix-batch",
            {"convert", "--log", log(), "--to", "png", "--jobs", "2", root()});
    ASSERT_TRUE(p.waitForStarted());
    // The signal is sent only after the first "Open image" line, so conversion is under way.
    while (!p.canReadLine() || !p.readLine().startsWith("Open image"))
        ASSERT_TRUE(p.waitForReadyRead(60000));
    ::kill(-pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(120000));

    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    // 130 is the usual exit status for a run ended by SIGINT: 128 + 2.
    EXPECT_EQ(p.exitCode(), 130);
    const QStringList lines = fileLog();
    ASSERT_GE(lines.size(), 3);
    // After an interrupt, the library is still closed, with two lines between that and the end:
    // the total is the last.
    EXPECT_EQ(lines.at(lines.size() - 3), "Graphical library closed");
    const int converted = int(filesBelow(path("Converted")).size());
    // Some files were converted, but not all 40, so the run really was cut short.
    EXPECT_GE(converted, 1);
    EXPECT_LT(converted, 40);
    EXPECT_EQ(lines.last(), QStringLiteral("Total images converted : %1").arg(converted));
    // Every file the log opened was finished: no file is logged without its result.
    EXPECT_EQ(lines.filter("Open image : ").size(), converted);
}

// --strip-metadata reaches the conversion: the camera a photo records is kept without it, left out with it.
TEST_F(BatchConvert, StripMetadataLeavesOutTheCamera) {
    QString error;
    ASSERT_TRUE(writeCameraPhoto(images, path("photo.jpg"), "II", &error)) << error.toStdString();
    const struct {
        QStringList options;
        QByteArray camera;
    } cases[] = {{{}, "Acme\n"}, {{"--strip-metadata"}, ""}};
    for (const auto& c : cases) {
        ASSERT_EQ(convert(QStringList{"--quiet", "--to", "jpg"} + c.options + QStringList{root()}).exitCode,
                  0);
        QByteArray camera;
        EXPECT_TRUE(
            runTool("/usr/bin/exiftool", {"-s3", "-Make", path("Converted/photo.JPG")}, &camera, &error));
        EXPECT_EQ(camera, c.camera) << c.options.join(' ').toStdString();
    }
}

// The colourful pattern with an alpha running through every level.
FiBitmap gradedAlpha(const TestImages& images, int width, int height) {
    // The alpha channel is filled with x * 7 + y * 13, cut to a byte. For example x = 60 and y =
    // 36 give 888, which is stored as 120.
    FiBitmap picture = images.make(width, height, 32);
    for (int y = 0; y < height; ++y) {
        BYTE* line = images.api().GetScanLine(picture.get(), y);
        for (int x = 0; x < width; ++x)
            line[4 * x + FI_RGBA_ALPHA] = BYTE(x * 7 + y * 13);
    }
    return picture;
}

// The picture of a converted file; AVIF through libheif's own decoder, which keeps its alpha.
QByteArray decodedPixels(const QString& file) {
    // Other formats are decoded directly. AVIF is first turned into a PNG beside it by
    // heif-convert, and that PNG is decoded.
    if (!file.endsWith(QLatin1String(".AVIF")))
        return referenceRgba(file);
    QString error;
    EXPECT_TRUE(runTool(QStringLiteral("/usr/bin/heif-convert"), {file, file + ".png"}, nullptr, &error))
        << error.toStdString();
    return referenceRgba(file + ".png");
}

// The quality's words in any letter case; "lossless" keeps every pixel, alpha included, of what it
// writes, and is refused as bad usage where the writer has no lossless mode.
TEST_F(BatchConvert, LosslessKeepsEveryPixelOrIsRefused) {
    // Both sources are 61x37, one without alpha and one with graded alpha.
    ASSERT_TRUE(images.save(FIF_PNG, images.make(61, 37, 24).get(), path("rgb.png")));
    ASSERT_TRUE(images.save(FIF_PNG, gradedAlpha(images, 61, 37).get(), path("rgba.png")));
    const struct {
        const char* format;
        const char* quality;
        const char* jobs;
        int exitCode;
        const char* extension;  // of the outputs compared with their sources; none when refused
    } cases[] = {
        {"avif", "lossless", "1", 0, "AVIF"},
        {"avif", "LOSSLESS", "2", 0, "AVIF"},
        {"webp", "Lossless", "2", 0, "WEBP"},
        {"jpg", "lossless", "2", 2, nullptr},
        {"jpg", "Default", "2", 0, nullptr},
        {"avif", "DEFAULT", "2", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(c.format, c.quality).toStdString());
        const Outcome o = convert({"--quiet", "--to", c.format, "--quality", c.quality, "--jobs", c.jobs, root()});
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err.toStdString();
        // A lossless JPEG is refused with this exact one-line reason.
        if (c.exitCode == 2) {
            EXPECT_EQ(o.err, "vantorix-batch convert: --quality lossless needs --to webp or avif: jpg has no "
                             "lossless mode\n");
        }
        for (const char* name : {"rgb", "rgba"}) {
            // Rows without an extension check only the exit status; their outputs are not
            // compared.
            if (!c.extension)
                continue;
            const QString out = path(QStringLiteral("Converted/%1.%2").arg(name, c.extension));
            const QByteArray want = referenceRgba(path(QStringLiteral("%1.png").arg(name)));
            EXPECT_EQ(firstDifference(decodedPixels(out), want, 0), QString()) << name;
        }
        // Clears the outputs so the next case does not find the files of this one.
        QDir(path("Converted")).removeRecursively();
    }
}

}  // namespace
