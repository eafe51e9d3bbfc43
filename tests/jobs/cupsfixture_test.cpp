/*
 * Drives a private CUPS scheduler from CupsTestServer through Qt's printing classes and checks
 * what reaches it: job titles, states, page orientation, where ink lands on the page, queues held
 * while disabled, and that nothing of a scheduler outlives its server object, even when the test
 * process aborts. Each fixture test starts a server in SetUp, which becomes Qt's default printer,
 * so printSheet sends its sheet there. Job placement is checked by rendering the spooled document
 * at kRenderDpi and comparing its ink box with expectedAt, which maps printer-pixel coordinates
 * onto that render.
 */
#include "support/cupstestserver.h"
#include "support/processlist.h"
#include "support/qtprinters.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QThread>

#include <cups/ipp.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Upper bound for a queue to drain; the large multi-page jobs and the conversion backend can take
// a while.
constexpr int kIdleTimeoutMs = 120000;
constexpr int kRenderDpi = 72;
constexpr int kPrinterDpi = 1200;  // QPrinter::HighResolution on CUPS

// One sheet to the default printer: a black rectangle at target, in device pixels of the printable area.
bool printSheet(const QString& title, QPageLayout::Orientation orientation, const QRect& target,
                QRect* printable = nullptr) {
    // Takes the printer anew for each sheet, so it follows whichever queue is currently the
    // default.
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageOrientation(orientation);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.fillRect(target, Qt::black);
    // Read after begin() so the printable area reflects the orientation just set; expectedAt needs
    // it to place the rectangle on the whole sheet.
    if (printable)
        *printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    return painter.end();
}

// Where target lands on the whole sheet rendered at dpi.
QRect expectedAt(const QRect& target, const QRect& printable, int dpi) {
    // Printer pixels to render pixels with rounding: 600 at 1200 dpi becomes 36 at 72 dpi.
    const auto scale = [&](int v) { return qRound(double(v) * dpi / kPrinterDpi); };
    const QRect onSheet = target.translated(printable.topLeft());
    // Right and bottom are inclusive, so the exclusive edge is scaled and one taken back. With the
    // printable area at the origin, target (600, 900, 1200x600) gives 36,54 to 107,89: 1800
    // becomes 108, then 107.
    return QRect(QPoint(scale(onSheet.left()), scale(onSheet.top())),
                 QPoint(scale(onSheet.right() + 1) - 1, scale(onSheet.bottom() + 1) - 1));
}

// True only when every one of the four edges lies within tolerance; the tests use 2 pixels to
// absorb rounding in the render.
bool near(const QRect& a, const QRect& b, int tolerance) {
    return qAbs(a.left() - b.left()) <= tolerance && qAbs(a.top() - b.top()) <= tolerance &&
           qAbs(a.right() - b.right()) <= tolerance && qAbs(a.bottom() - b.bottom()) <= tolerance;
}

class CupsFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        // Without a usable scheduler, such as when not run as root, the test is skipped rather
        // than failed.
        if (!server.start(&error))
            GTEST_SKIP() << error.toStdString();
    }
    void TearDown() override {
        // The scheduler's log is the only account of why a job failed, so it is printed only for
        // failing tests.
        if (HasFailure())
            std::cerr << server.log().toStdString();
    }

    CupsTestServer server;
};

TEST_F(CupsFixtureTest, QtPrintsThroughTheQueueWithTitlesOrientationAndPlacement) {
    EXPECT_EQ(QPrinterInfo::defaultPrinter().printerName(), server.queueName());

    // The printable area's offset differs between the two orientations, so expectedAt is computed
    // separately for each.
    const QRect target(600, 900, 1200, 600);  // at 1200 dpi: 1 x 0.5 inch, 0.5 inch right, 0.75 down
    QRect portraitArea, landscapeArea;
    ASSERT_TRUE(printSheet("portrait sheet", QPageLayout::Portrait, target, &portraitArea));
    ASSERT_TRUE(printSheet("landscape sheet", QPageLayout::Landscape, target, &landscapeArea));
    // Completed jobs are listed only once the queue has drained; reading them earlier could see
    // fewer than two.
    ASSERT_TRUE(server.waitUntilIdle(kIdleTimeoutMs));

    const QList<CupsTestServer::Job> jobs = server.completedJobs();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0].title, "portrait sheet");
    EXPECT_EQ(jobs[1].title, "landscape sheet");
    for (const CupsTestServer::Job& job : jobs)
        EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED) << job.title.toStdString();
    // The backend writes one file per job into the output folder.
    EXPECT_EQ(QDir(server.outputFolder()).entryList(QDir::Files).size(), 2);

    const std::optional<QSizeF> portrait = pdfPageSizePts(jobs[0].spoolDocument);
    const std::optional<QSizeF> landscape = pdfPageSizePts(jobs[1].spoolDocument);
    ASSERT_TRUE(portrait && landscape);
    EXPECT_LT(portrait->width(), portrait->height());
    EXPECT_GT(landscape->width(), landscape->height());

    const std::optional<PageInk> portraitInk = imageBoundingBox(jobs[0].spoolDocument, kRenderDpi);
    const std::optional<PageInk> landscapeInk = imageBoundingBox(jobs[1].spoolDocument, kRenderDpi);
    ASSERT_TRUE(portraitInk && landscapeInk);
    EXPECT_PRED3(near, portraitInk->box, expectedAt(target, portraitArea, kRenderDpi), 2);
    EXPECT_PRED3(near, landscapeInk->box, expectedAt(target, landscapeArea, kRenderDpi), 2);
    // The rendered landscape page must itself be wider than tall, not merely its declared size.
    EXPECT_GT(landscapeInk->page.width(), landscapeInk->page.height());
}

TEST_F(CupsFixtureTest, DisabledQueueHoldsJobsUntilEnabled) {
    // While disabled, the scheduler accepts jobs but holds them, so all five count as active and
    // none complete.
    ASSERT_TRUE(server.disableQueue());
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(
            printSheet(QStringLiteral("held %1").arg(i), QPageLayout::Portrait, QRect(0, 0, 100, 100)));
    EXPECT_EQ(server.activeJobs(), 5);
    EXPECT_TRUE(server.completedJobs().isEmpty());

    ASSERT_TRUE(server.enableQueue());
    ASSERT_TRUE(server.waitUntilIdle(kIdleTimeoutMs));
    EXPECT_EQ(server.activeJobs(), 0);
    EXPECT_EQ(server.completedJobs().size(), 5);
}

TEST(CupsTestServerLifetime, StoppingMidJobLeavesNothingAndTheNextServerTakesOver) {
    const QByteArray serverBefore = qgetenv("CUPS_SERVER");
    QString queue, folder, error;
    qint64 pid = 0;
    {
        // Scoped so the destructor stops the scheduler while the 40-page job below may still be in
        // progress.
        CupsTestServer first;
        if (!first.start(&error))
            GTEST_SKIP() << error.toStdString();
        queue = first.queueName();
        folder = QFileInfo(first.socketPath()).path();
        pid = first.schedulerPid();
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        QPainter painter(&printer);
        // Forty full 4000-pixel pages, each a different red, make a job large enough to still be
        // pending when the server stops.
        for (int page = 0; page < 40; ++page) {
            if (page > 0)
                printer.newPage();
            painter.fillRect(QRect(0, 0, 4000, 4000), QColor(page * 6, 0, 0));
        }
        ASSERT_TRUE(painter.end());
    }
    // Signal 0 only checks for existence; -1 with ESRCH means the scheduler process is gone.
    EXPECT_EQ(::kill(pid_t(pid), 0), -1);
    EXPECT_EQ(errno, ESRCH);
    const auto ofTheServer = [&](const QString& argument) {
        // Matches any process whose arguments name the queue or lie inside the server's folder.
        return argument == queue || argument.contains(folder + u'/');
    };
    EXPECT_TRUE(processesWithArgument(ofTheServer).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue)));
    // Stopping must restore the environment variable that start pointed at the private server.
    EXPECT_EQ(qgetenv("CUPS_SERVER"), serverBefore);

    CupsTestServer second;
    ASSERT_TRUE(second.start(&error)) << error.toStdString();
    // A fresh queue name keeps the second server from colliding with leftovers of the first.
    EXPECT_NE(second.queueName(), queue);
    EXPECT_EQ(QPrinterInfo::defaultPrinter().printerName(), second.queueName());
    ASSERT_TRUE(printSheet("after a restart", QPageLayout::Portrait, QRect(0, 0, 100, 100)));
    ASSERT_TRUE(second.waitUntilIdle(kIdleTimeoutMs));
    ASSERT_EQ(second.completedJobs().size(), 1);
    EXPECT_EQ(second.completedJobs()[0].title, "after a restart");
}

// The death test's child runs this whole test again in a fresh process; it tells this one, its parent,
// where its server lived through a file named after the parent.
QString crashNotePath(qint64 parent) {
    return QDir::tempPath() + QStringLiteral("/vantorix-crashed-cups-%1").arg(parent);
}

TEST(CupsTestServerLifetime, ATestThatCrashesTakesItsSchedulerAlong) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a private cupsd with the cups-pdf backend needs root";
    // The threadsafe style re-executes the test binary, so the child starts its own server in a
    // fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Clears a note left by an earlier run that had the same process id.
    QFile::remove(crashNotePath(::getpid()));
    EXPECT_DEATH(
        {
            // A scheduler that outlives this child must not hold the death test's pipe open as well,
            // or this check would wait for it instead of failing.
            const QDir open(QStringLiteral("/proc/self/fd"));
            for (const QString& fd : open.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                // Descriptors 0 to 2 stay inherited; every other one, the death test's pipe
                // included, is closed on exec.
                if (fd.toInt() > 2)
                    ::fcntl(fd.toInt(), F_SETFD, FD_CLOEXEC);
            }
            CupsTestServer server;
            QString error;
            if (server.start(&error)) {
                // The parent's id names the note, so the parent can find it with its own getpid.
                QFile note(crashNotePath(::getppid()));
                if (note.open(QIODevice::WriteOnly))
                    note.write((QFileInfo(server.socketPath()).path() + u'\n' + server.queueName()).toUtf8());
            }
            std::abort();
        },
        "");
    QFile note(crashNotePath(::getpid()));
    ASSERT_TRUE(note.open(QIODevice::ReadOnly)) << "the child's server did not start";
    // The note holds the folder on its first line and the queue name on its second.
    const QStringList written = QString::fromUtf8(note.readAll()).split(u'\n');
    note.remove();
    ASSERT_EQ(written.size(), 2);
    const QString folder = written[0];
    const QString queue = written[1];
    const auto ofTheServer = [&](const QString& argument) {
        return argument == queue || argument.contains(folder + u'/');
    };
    // Runs on every exit path, so a scheduler that survived is killed and its folder and config
    // removed even after a failed assertion.
    const auto cleanUp = qScopeGuard([&] {
        for (qint64 pid : processesWithArgument(ofTheServer))
            ::kill(pid_t(pid), SIGKILL);
        QDir(folder).removeRecursively();
        QFile::remove(QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue));
    });
    // The scheduler may take a moment to notice its parent died; polls every 100 ms for up to 20
    // seconds before judging.
    QDeadlineTimer deadline(20000);
    while (!processesWithArgument(ofTheServer).isEmpty() && !deadline.hasExpired())
        QThread::msleep(100);
    EXPECT_TRUE(processesWithArgument(ofTheServer).isEmpty()) << "the scheduler outlived the test";
}

}  // namespace
