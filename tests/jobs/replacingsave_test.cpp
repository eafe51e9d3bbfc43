#include "jobs/replacingsave.h"
#include "support/convjobfixture.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

bool writeTo(const QByteArray& path, const QByteArray& bytes) {
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(ReplacingSave, ReplacesOnlyWhenTheWriterSucceeds) {
    QTemporaryDir dir;
    const QString target = dir.filePath("out.PNG");
    writeFile(target, "old");

    // A writer that leaves half a file behind and reports failure: the old file stays, nothing else.
    EXPECT_FALSE(
        saveReplacing(target, [](const QByteArray& temp) { return writeTo(temp, "half") && false; }));
    EXPECT_EQ(contents(target), "old");
    EXPECT_THAT(filesBelow(dir.path()), ::testing::ElementsAre("out.PNG"));

    EXPECT_TRUE(saveReplacing(target, [](const QByteArray& temp) { return writeTo(temp, "new"); }));
    EXPECT_EQ(contents(target), "new");
    EXPECT_THAT(filesBelow(dir.path()), ::testing::ElementsAre("out.PNG"));
}

TEST(ReplacingSave, FailsCleanlyWhereNothingCanBeWritten) {
    QTemporaryDir dir;
    EXPECT_FALSE(saveReplacing(dir.filePath("missing/out.PNG"), [](const QByteArray&) { return true; }));

    // A folder standing at the target is not replaced by a file.
    QDir(dir.path()).mkdir("taken.PNG");
    EXPECT_FALSE(
        saveReplacing(dir.filePath("taken.PNG"), [](const QByteArray& t) { return writeTo(t, "x"); }));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.PNG")).isDir());
    EXPECT_THAT(filesBelow(dir.path()), ::testing::IsEmpty());
}

TEST(ReplacingSave, TemporaryNamesAreHiddenAndUnique) {
    QTemporaryDir dir;
    const QString a = createTemporarySibling(dir.filePath("x.BMP"));
    const QString b = createTemporarySibling(dir.filePath("x.BMP"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(".x.BMP."));
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
}

}  // namespace
