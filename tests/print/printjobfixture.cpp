/*
 * A suite of print job tests that all share one private CUPS server, started once for the suite,
 * and that each get a fresh temporary source folder. Each test writes files under root(),
 * optionally lists them into host.rows, calls run() to print through the default CUPS device, and
 * then checks logLines() and printedJobs(). The server keeps every finished job, so SetUp records
 * how many already exist and printedJobs() returns only the ones after that count.
 */
#include "print/printjobfixture.h"

#include "core/locallisting.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Shared by every test of the suite; null when start() failed, and s_startError then holds the
// reason.
CupsTestServer* PrintJobTest::s_server = nullptr;
QString PrintJobTest::s_startError;

// A failed start does not stop the suite here: the half-started server is deleted, which undoes
// whatever it had set up, and each SetUp then fails with the reason.
void PrintJobTest::SetUpTestSuite() {
    s_server = new CupsTestServer;
    if (!s_server->start(&s_startError)) {
        delete s_server;
        s_server = nullptr;
    }
}

void PrintJobTest::TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
}

void PrintJobTest::SetUp() {
    ASSERT_TRUE(s_server) << s_startError.toStdString();
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir().mkpath(root()));
    // Jobs left over from an earlier test must finish first, or they would be counted as printed
    // by this one.
    ASSERT_TRUE(s_server->waitUntilIdle(60000));
    // The baseline that printedJobs() skips past.
    m_jobsBefore = int(s_server->completedJobs().size());
    host.params.RootPath = root();
    host.params.ProgramFolder = QStringLiteral(VANTORIX_PROGRAM_DIR "/");
    host.params.Extensions = ImageExtensions::load(host.params.ProgramFolder + QStringLiteral("img_ext.lst"));
}

void PrintJobTest::TearDown() {
    // A test may set this variable or disable the queue. Both are undone here, and the queue is
    // drained so the next test starts idle.
    qunsetenv("VANTORIX_IMAGEWORK_FAULT");
    if (s_server) {
        s_server->enableQueue();
        s_server->waitUntilIdle(60000);
    }
}

void PrintJobTest::makeFolder(const QString& relative) const {
    ASSERT_TRUE(QDir().mkpath(path(relative)));
}

void PrintJobTest::writeText(const QString& relative, const QByteArray& bytes) const {
    QFile f(path(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void PrintJobTest::writeBlack(const QString& relative, int width, int height) const {
    const FiBitmap image = images.own(images.api().Allocate(width, height, 24, 0, 0, 0));
    ASSERT_TRUE(image);
    ASSERT_TRUE(images.save(FIF_PNG, image.get(), path(relative)));
}

void PrintJobTest::listRoot() {
    // Sorted by name so that the row order does not depend on the order in which the folder was
    // listed.
    host.rows = listLocalFolder(root(), host.params.Extensions, {false, host.params.IncludeSubfolders});
    std::sort(host.rows.begin(), host.rows.end(),
              [](const ItemData& a, const ItemData& b) { return a.Name < b.Name; });
}

PrnJobResult PrintJobTest::run(bool isolate) {
    const auto device = CupsPrintDevice::open();
    // Without a device the test is marked failed and run() returns an empty result instead of
    // printing.
    EXPECT_TRUE(device) << "the private queue is the default printer";
    if (!device)
        return {};
    PrnJob::Setup setup;
    setup.logPath = logPath();
    setup.isolate = isolate;
    setup.helperProgram = QStringLiteral(VANTORIX_PROGRAM_DIR "/vantorix-imagework");
    return PrnJob(host, *device, setup).run();
}

QStringList PrintJobTest::logLines() const {
    QFile f(logPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    // Splitting on CRLF leaves an empty piece after the final terminator: "a\r\nb\r\n" gives "a",
    // "b", "" and the last one is dropped.
    lines.removeLast();
    // Keeps "Printing started at" or "Printing stopped at" and removes the varying text after it.
    static const QRegularExpression stamped(QStringLiteral("^(Printing (started|stopped) at) .*$"));
    for (QString& line : lines)
        line.replace(stamped, QStringLiteral("\\1"));
    return lines;
}

QList<CupsTestServer::Job> PrintJobTest::printedJobs() const {
    // On timeout the test is marked failed with the server log, but the jobs finished so far are
    // still returned.
    EXPECT_TRUE(s_server->waitUntilIdle(120000)) << s_server->log().toStdString();
    // completedJobs() is sorted by id, so skipping the first m_jobsBefore entries leaves the jobs
    // this test produced.
    return s_server->completedJobs().mid(m_jobsBefore);
}

QStringList PrintJobTest::printedTitles() const {
    QStringList titles;
    for (const CupsTestServer::Job& job : printedJobs())
        titles << job.title;
    return titles;
}
