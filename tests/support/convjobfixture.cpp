/*
 * Conversion job tests run in a temporary source tree, and the host's options point at that tree.
 * The constructor sets the options, and each test then writes files, fills host.rows with
 * listRoot() or row(), and starts the job with run() (in this process, optionally with library
 * candidates) or with runWithJobs() (with helper processes). logLines() then reads the progress
 * log back with its time stamps removed, checking its line endings as it goes. filesBelow() lists
 * the output tree so tests can compare it.
 */
#include "support/convjobfixture.h"

#include "core/locallisting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

// Once cancelWhen matches a published status, cancelled stays true for the rest of the job. An
// empty cancelWhen never cancels.
void RecordingConvHost::showStatus(const WorkerStatus& status) {
    statuses << status;
    if (cancelWhen && cancelWhen(status))
        cancelled = true;
}

ConvJobTest::ConvJobTest() {
    QDir().mkpath(root());
    host.options.rootPath = root();
    // The program folder is the temporary folder itself, while the extension list is read from the
    // build's program folder.
    host.options.programFolder = m_dir.path() + u'/';
    host.options.extensions = ImageExtensions::load(QStringLiteral(VANTORIX_PROGRAM_DIR "/img_ext.lst"));
}

void ConvJobTest::makeFolder(const QString& relative) const {
    QDir().mkpath(path(relative));
}

void ConvJobTest::writeText(const QString& relative, const QByteArray& bytes) const {
    QFile f(path(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void ConvJobTest::listRoot(bool showAllFiles) {
    host.rows =
        listLocalFolder(root(), host.options.extensions, {showAllFiles, host.options.includeSubfolders});
    std::sort(host.rows.begin(), host.rows.end(),
              [](const ItemData& a, const ItemData& b) { return a.Name < b.Name; });
}

// Builds a row by hand for cases the listing would not produce. Given folder "/x" and name
// "a.png", FullPath is "/x/a.png" and Ext is taken from the name by upperExtension.
ItemData ConvJobTest::row(const QString& folder, const QString& name, bool isFile, bool marked) {
    ItemData r;
    r.Name = name;
    r.FullPath = folder + u'/' + name;
    r.Ext = upperExtension(name);
    r.IsFile = isFile;
    r.Marked = marked;
    return r;
}

ConvJobResult ConvJobTest::run(QStringList libraryCandidates) {
    ConvJob::Setup setup;
    setup.logPath = logPath();
    setup.libraryCandidates = std::move(libraryCandidates);
    return ConvJob(host, setup).run();
}

ConvJobResult ConvJobTest::runWithJobs(int jobs, int helperTimeLimitMs, bool preshrink) {
    ConvJob::Setup setup;
    setup.logPath = logPath();
    setup.jobs = jobs;
    // Helper processes are started from the build's program folder, and helperTimeLimitMs and
    // preshrink are handed on unchanged.
    setup.helperProgram = VANTORIX_PROGRAM_DIR "/vantorix-imagework";
    setup.helperTimeLimitMs = helperTimeLimitMs;
    setup.preshrink = preshrink;
    return ConvJob(host, setup).run();
}

QStringList ConvJobTest::logLines() const {
    QFile f(logPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // Every line, the last one included, must end in CRLF, so removeLast below drops only the
    // empty piece after the final terminator.
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    static const QRegularExpression stamped(QStringLiteral("^(Image converter (started|stopped) at) .*$"));
    for (QString& line : lines) {
        // A bare LF inside a line would mean some line was written with the wrong ending.
        EXPECT_FALSE(line.contains(u'\n')) << line.toStdString();
        line.replace(stamped, QStringLiteral("\\1"));
    }
    return lines;
}

// Hidden files count as well. Paths are relative to folder and sorted, for example "sub/b.png"
// after "a.png".
QStringList filesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}
