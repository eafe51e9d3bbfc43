/*
 * Exercises WorkLog. Opening a path replaces what the file held. Each line is written as UTF-8
 * ending in CR LF, and opens and writes report failure through their bool results. The echo
 * callback hears only lines that were really written.
 */
#include "core/worklog.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    // Gives an empty array when the file cannot be opened, so a missing log never matches expected
    // content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WorkLog, WritesCrLfLinesAndReplacesEarlierContent) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("progress.log"));
    {
        WorkLog log;
        ASSERT_TRUE(log.open(path));
        ASSERT_TRUE(log.writeLine(QStringLiteral("first run")));
    }
    WorkLog log;
    ASSERT_TRUE(log.open(path));
    ASSERT_TRUE(log.writeLine(QStringLiteral("Params loaded")));
    ASSERT_TRUE(log.writeLine(QStringLiteral("Open image : /tmp/\u00e9t\u00e9.jpg")));
    ASSERT_TRUE(log.close());
    EXPECT_EQ(readAll(path), QByteArray("Params loaded\r\nOpen image : /tmp/\xc3\xa9t\xc3\xa9.jpg\r\n"));
}

TEST(WorkLog, ReportsFailures) {
    WorkLog log;
    EXPECT_FALSE(log.open(QStringLiteral("/nonexistent-folder/progress.log")));
    EXPECT_FALSE(log.writeLine(QStringLiteral("nothing open")));

    WorkLog full;
    // /dev/full opens fine, but every write to it fails for lack of space, so the failure shows
    // only at writeLine.
    ASSERT_TRUE(full.open(QStringLiteral("/dev/full")));
    EXPECT_FALSE(full.writeLine(QStringLiteral("Image converter started at")));
}

TEST(WorkLog, EchoesOnlyLinesThatWereWritten) {
    QStringList echoed;
    WorkLog log;
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    QBuffer* raw = buffer.get();
    // The log takes ownership of the buffer, and raw keeps a plain pointer so the test can close
    // it afterwards.
    log.open(std::move(buffer));
    log.setEcho([&](const QString& line) { echoed << line; });
    ASSERT_TRUE(log.writeLine(QStringLiteral("a")));
    // Closing the device behind the log's back makes the next write fail, and that failed line
    // must not reach the echo.
    raw->close();
    EXPECT_FALSE(log.writeLine(QStringLiteral("b")));
    EXPECT_EQ(echoed, QStringList{QStringLiteral("a")});
}

}  // namespace
