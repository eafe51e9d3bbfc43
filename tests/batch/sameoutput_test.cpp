// The same sources give the same output bytes and the same log in every run of vantorix-batch convert:
// twice in one process (--jobs 1), once with helper processes.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The folders converted: the tests' own samples, and the shared sample images beside the checkout when
// they are there (VANTORIX_TESTDATA names another folder of images).
QStringList sourceFolders() {
    QStringList folders{QStringLiteral(VANTORIX_TEST_DATA_DIR)};
    const QString shared = qEnvironmentVariableIsSet("VANTORIX_TESTDATA")
                               ? qEnvironmentVariable("VANTORIX_TESTDATA")
                               : QStringLiteral(VANTORIX_SAMPLE_IMAGES_DIR);
    if (QFileInfo(shared).isDir())
        folders << shared;
    return folders;
}

struct RunResult {
    int exitCode = -1;
    QStringList log;
    QMap<QString, QByteArray> outputs;  // relative path, SHA-256 of the bytes
};

QMap<QString, QByteArray> digestsBelow(const QString& folder) {
    QMap<QString, QByteArray> digests;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && hash.addData(&f)) << file.toStdString();
        digests.insert(QDir(folder).relativeFilePath(file), hash.result());
    }
    return digests;
}

// The log's lines, the times of its start and stop lines cut off.
QStringList logLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression stamped(QStringLiteral("^(Image converter (started|stopped) at) .*$"));
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        line.replace(stamped, QStringLiteral("\\1"));
    return lines;
}

// The two largest photos of the shared samples (16 and 20 megapixels) take most of a run's time in
// the writers that compress or quantize; the JPEG and BMP rows convert them.
const QStringList kLargePhotos{QStringLiteral("Kleiber_truncated_50pct.jpg"),
                               QStringLiteral("seeding_truncated_40pct.jpg")};

// A copy of every source folder in target, one sub-folder each, without the large photos unless asked.
void copySources(const QString& target, bool withLargePhotos) {
    const QStringList folders = sourceFolders();
    for (int i = 0; i < folders.size(); ++i) {
        QDirIterator it(folders[i], QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!withLargePhotos && kLargePhotos.contains(it.fileName()))
                continue;
            const QString copy =
                QStringLiteral("%1/%2/%3").arg(target).arg(i).arg(QDir(folders[i]).relativeFilePath(file));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
            ASSERT_TRUE(QFile::copy(file, copy)) << file.toStdString();
        }
    }
}

struct Row {
    const char* name;
    QStringList options;
    bool withLargePhotos;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class SameOutput : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override { copySources(sources(), GetParam().withLargePhotos); }
    QString sources() const { return m_dir.path() + QStringLiteral("/sources"); }

    // Converts the sources into the same output folder and log in every run, so that the logs name the
    // same paths, and takes the outputs away for the next run.
    RunResult convert(int jobs) {
        const QString out = m_dir.path() + QStringLiteral("/out");
        const QString log = m_dir.path() + QStringLiteral("/convert.log");
        RunResult result;
        QProcess p;
        p.start(QStringLiteral(VANTORIX_PROGRAM_DIR "/vantorix-batch"),
                QStringList{QStringLiteral("convert"), QStringLiteral("--quiet"),
                            QStringLiteral("--subfolders"), QStringLiteral("--jobs"), QString::number(jobs),
                            QStringLiteral("--out"), out, QStringLiteral("--log"), log} +
                    GetParam().options + QStringList{sources()});
        EXPECT_TRUE(p.waitForFinished(600000));
        result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        result.log = logLines(log);
        result.outputs = digestsBelow(out);
        EXPECT_TRUE(QDir(out).removeRecursively());
        return result;
    }

    QTemporaryDir m_dir;
};

void expectSame(const RunResult& a, const RunResult& b) {
    EXPECT_EQ(a.exitCode, b.exitCode);
    EXPECT_EQ(a.outputs.keys(), b.outputs.keys());
    for (auto it = a.outputs.cbegin(); it != a.outputs.cend(); ++it)
        EXPECT_EQ(it.value(), b.outputs.value(it.key())) << "differs: " << it.key().toStdString();
    ASSERT_EQ(a.log.size(), b.log.size());
    for (int i = 0; i < a.log.size(); ++i)
        EXPECT_EQ(a.log[i], b.log[i]) << "log line " << i;
}

TEST_P(SameOutput, InEveryRunAndWithHelpers) {
    const RunResult first = convert(1);
    ASSERT_FALSE(first.outputs.isEmpty());
    {
        SCOPED_TRACE("one process, second run");
        expectSame(first, convert(1));
    }
    SCOPED_TRACE("helper processes");
    expectSame(first, convert(2));
}

// The writers of every family: the PNG and TIFF codecs, the palette and icon writers, the bitmaps and
// JPEG, and the single TIFF. The plain-text pixmaps and XPM take ten times as long and write what the
// others write.
Row formatRow(const char* format, bool withLargePhotos) {
    return {format, {QStringLiteral("--to"), QLatin1String(format)}, withLargePhotos};
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SameOutput,
    ::testing::Values(formatRow("png", false), formatRow("tif", false), formatRow("gif", false),
                      formatRow("ico", false), formatRow("pbmraw", false), formatRow("jpg", true),
                      formatRow("bmp", true),
                      Row{"single_tiff",
                          {QStringLiteral("--to"), QStringLiteral("tif"), QStringLiteral("--single-tiff")},
                          false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
