// Rules of the transfer steps as plain functions: the download bar's position, rows pointed at
// their local copies, and the upload after a conversion told apart into this run's files and older ones.
#include "app/progresspercent.h"
#include "app/rebaseitems.h"
#include "app/uploadrunfiles.h"
#include "core/imageextensions.h"
#include "ftp/uploadwalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

TEST(ProgressPercent, RoundsHalvesToEvenAndStaysWithinTheBar) {
    struct Case {
        qint64 done, total;
        int percent;
    } const cases[] = {
        {0, 0, 0},
        {5, 0, 0},
        {0, 10, 0},
        {1, 200, 0},
        {1, 199, 1},
        {1, 40, 2},
        {3, 40, 8},
        {5, 8, 62},
        {7, 8, 88},
        {10, 10, 100},
        {15, 10, 100},
        {-5, 10, 0},
        {qint64(3) << 40, qint64(6) << 40, 50},
        {(qint64(1) << 62) - 1, qint64(1) << 62, 100},
        {qint64(5) << 31, qint64(8) << 31, 62},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressPercent(c.done, c.total), c.percent) << c.done << " of " << c.total;
}

TEST(RebaseItems, PointsRowsAtTheFolderAndDropsThoseWithoutACopyOfTheirKind) {
    QTemporaryDir folder;
    QDir(folder.path()).mkdir("album");
    QDir(folder.path()).mkdir("b.png");  // a folder where a file is expected
    QFile file(folder.filePath("a.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QList<ItemData> rows = {
        {1, true, "a.png", "a.png", ".PNG", true, 0, 0},   {1, false, "b.png", "b.png", ".PNG", true, 0, 0},
        {1, false, "album", "album", "", false, 0, 0},     {1, true, "gone", "gone", "", false, 0, 0},
        {1, true, "a.png", "x/a.png", ".PNG", true, 0, 0},
    };
    QStringList kept;
    for (const ItemData& row : rebaseItems(rows, folder.path()))
        kept << row.FullPath + (row.Marked ? " marked" : "");
    const QString base = folder.path() + "/";
    EXPECT_THAT(kept, ElementsAre(base + "a.png marked", base + "album", base + "a.png marked"));
}

// Only rows that hold a file of the run stay marked, and the walk below them takes only the run's
// files: the older files beside them are counted as left out.
TEST(UploadRunFiles, MarksTheRowsThatHoldThisRunsFilesAndCountsTheOthers) {
    QTemporaryDir folder;
    for (const char* name : {"new.png", "old.png", "mixed/new2.png", "mixed/old2.png", "older/old3.png"}) {
        QDir(folder.path()).mkpath(QFileInfo(folder.filePath(name)).path());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString base = folder.path() + "/";
    const QList<ItemData> rows = {
        {1, true, "mixed", base + "mixed", "", false, 0, 0},
        {1, true, "older", base + "older", "", false, 0, 0},
        {1, true, "new.png", base + "new.png", ".PNG", true, 0, 0},
        {1, true, "old.png", base + "old.png", ".PNG", true, 0, 0},
    };
    const QSet<QString> runFiles = runFileKeys({base + "new.png", base + "mixed/new2.png"});
    const ImageExtensions extensions(QStringList{".PNG"});
    UploadWalk walk(extensions, true, [] { return false; });

    const QList<ItemData> marked = markRunFileRows(rows, walk, runFiles);
    QStringList names;
    for (const ItemData& row : marked)
        if (row.Marked)
            names << row.Name;
    EXPECT_THAT(names, ElementsAre("mixed", "new.png"));

    const RunFileCounts counts = countUploadRunFiles(rows, marked, walk, runFiles, true);
    EXPECT_EQ(counts.fromThisRun, 2);
    EXPECT_EQ(counts.fromBefore, 0);
    EXPECT_EQ(counts.leftOut, 3);  // mixed/old2.png, older/old3.png, old.png

    walk.keepOnly(runFiles);
    const QList<FTPItemData> inMixed = walk.collect(base + "mixed");
    ASSERT_EQ(inMixed.size(), 1);
    EXPECT_EQ(inMixed[0].Name, "new2.png");
    EXPECT_TRUE(walk.collect(base + "older").isEmpty());
}

}  // namespace
