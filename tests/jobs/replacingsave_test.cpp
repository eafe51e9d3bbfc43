/*
 * Checks saveReplacing, which has a writer callback produce the new file at some other path and
 * puts it in place of the target only when the writer reports success. When a save fails, the old
 * file stays unchanged, no stray file is left in the folder, and the result carries a cause, which
 * is either the system's message or the writer's own text. Also checks that createTemporarySibling
 * gives a hidden, unique name in the target's folder.
 */
#include "jobs/replacingsave.h"
#include "support/convjobfixture.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

namespace {

// An unreadable file gives "<missing>", so a comparison with an expected content fails in a
// visible way.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The writer reports success only when the file opens and every byte is written. QFile's
// errorString carries the system's message into the cause.
SaveResult writeTo(const QByteArray& path, const QByteArray& bytes) {
    QFile f(QFile::decodeName(path));
    return {f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(), f.errorString()};
}

// A plain function rather than a lambda with captures, so it fits the function-pointer field of
// the cases table below.
SaveResult writeX(const QByteArray& path) {
    return writeTo(path, "x");
}

TEST(ReplacingSave, ReplacesOnlyWhenTheWriterSucceeds) {
    QTemporaryDir dir;
    const QString target = dir.filePath("out.PNG");
    writeFile(target, "old");

    // A writer that leaves half a file behind and reports failure: the old file stays, nothing else.
    EXPECT_FALSE(saveReplacing(target, [](const QByteArray& temp) {
                     writeTo(temp, "half");
                     return SaveResult::failed("no more room");
                 }).saved);
    EXPECT_EQ(contents(target), "old");
    // Only out.PNG is left, so the half-written file the writer made is gone as well.
    EXPECT_THAT(filesBelow(dir.path()), ::testing::ElementsAre("out.PNG"));

    EXPECT_TRUE(saveReplacing(target, [](const QByteArray& temp) { return writeTo(temp, "new"); }).saved);
    EXPECT_EQ(contents(target), "new");
    EXPECT_THAT(filesBelow(dir.path()), ::testing::ElementsAre("out.PNG"));
}

TEST(ReplacingSave, FailsCleanlyWhereNothingCanBeWritten) {
    QTemporaryDir dir;
    // The parent folder does not exist, so the save has nowhere to write.
    EXPECT_FALSE(saveReplacing(dir.filePath("missing/out.PNG"), writeX).saved);

    // A folder standing at the target is not replaced by a file.
    QDir(dir.path()).mkdir("taken.PNG");
    EXPECT_FALSE(saveReplacing(dir.filePath("taken.PNG"), writeX).saved);
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.PNG")).isDir());
    EXPECT_THAT(filesBelow(dir.path()), ::testing::IsEmpty());
}

// Each way a save can fail names its cause: the system's words, or the writer's own.
TEST(ReplacingSave, AFailedSaveSaysWhy) {
    QTemporaryDir dir;
    writeFile(dir.filePath("plain"), "a file");
    QDir(dir.path()).mkdir("taken.PNG");
    writeFile(dir.filePath("taken.PNG/keep"), "x");
    // The first three causes are the system's own words for a missing folder, a file used as a
    // folder, and a folder at the target. The last cause is the writer's own text, passed through
    // as it is.
    const struct {
        const char* target;
        SaveResult (*writer)(const QByteArray&);
        const char* cause;
    } cases[] = {
        {"missing/out.PNG", writeX, "No such file or directory"},
        {"plain/out.PNG", writeX, "Not a directory"},
        {"taken.PNG", writeX, "Is a directory"},
        {"out.PNG", [](const QByteArray&) { return SaveResult::failed("the writer gave up"); },
         "the writer gave up"},
    };
    for (const auto& c : cases) {
        const SaveResult result = saveReplacing(dir.filePath(c.target), c.writer);
        EXPECT_FALSE(result.saved) << c.target;
        EXPECT_EQ(result.cause, c.cause) << c.target;
    }
    // After all four failures only the files made before the loop remain, and the folder at
    // taken.PNG still holds its file.
    EXPECT_THAT(filesBelow(dir.path()), ::testing::ElementsAre("plain", "taken.PNG/keep"));
}

// Two calls for the same target must give different names. Each name starts with a dot, then the
// target's name, then a dot, and sits in the target's own folder.
TEST(ReplacingSave, TemporaryNamesAreHiddenAndUnique) {
    QTemporaryDir dir;
    const QString a = createTemporarySibling(dir.filePath("x.BMP"));
    const QString b = createTemporarySibling(dir.filePath("x.BMP"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(".x.BMP."));
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
}

}  // namespace
