/*
 * Runs a CUPS scheduler of its own as a child process, out of a temporary folder, for print tests.
 * start() goes through a fixed chain of steps: it checks the machine, makes folders, writes
 * configuration, launches cupsd, waits for its Unix socket, points libcups and the environment at
 * that socket, and adds a cups-pdf queue as the default. Queries open a short-lived connection
 * over the same socket through visitJobs, and waitUntilIdle polls it. stop(), called from the
 * destructor, undoes only the steps that the flags show were reached, so it also works after a
 * start that failed partway.
 */
#include "support/cupstestserver.h"

#include "support/processlist.h"
#include "support/toolprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <cups/cups.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <memory>

namespace {

// Absolute paths, each checked by checkMachine before anything runs.
const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kLpadmin = QStringLiteral("/usr/sbin/lpadmin");
const QString kCupsEnable = QStringLiteral("/usr/sbin/cupsenable");
const QString kCupsDisable = QStringLiteral("/usr/sbin/cupsdisable");
const QString kPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPdfDriver = QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd");
const QString kPdfDriverFile = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// cups-pdf reads the configuration named after its device URI from here, whatever the ServerRoot.
const QString kPdfConfigFolder = QStringLiteral("/etc/cups");

// Combined with the process id, this gives each server a distinct queue name, and so a distinct
// cups-pdf file in the shared /etc/cups folder.
std::atomic<int> s_queueCount{0};

// Lets every step end with "return fail(...)". The error pointer may be null, as it is for enable
// and disable.
bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

bool writeText(const QString& path, const QString& text, QString* error) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0 &&
        file.flush())
        return true;
    return fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

// A missing file gives an empty string, so log() simply skips logs that were never written.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Wrapping the connection in unique_ptr closes it on every return path.
struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using HttpConnection = std::unique_ptr<http_t, HttpCloser>;

// Returns null when nothing accepts a connection on the socket within timeoutMs.
HttpConnection connectTo(const QString& socketPath, int timeoutMs) {
    return HttpConnection(httpConnect2(QFile::encodeName(socketPath).constData(), 0, nullptr, AF_UNSPEC,
                                       HTTP_ENCRYPTION_NEVER, 1, timeoutMs, nullptr));
}

// Hands each job of one kind on the queue to visit; returns how many there were, -1 when the scheduler
// does not answer.
int visitJobs(const QString& socketPath, const QString& queue, int which,
              const std::function<void(const cups_job_t&)>& visit) {
    const HttpConnection http = connectTo(socketPath, 5000);
    if (!http)
        return -1;
    cups_job_t* jobs = nullptr;
    // A negative count from cupsGetJobs2 skips the loop and is returned as is, and the guard then
    // frees with zero entries.
    const int count = cupsGetJobs2(http.get(), &jobs, queue.toUtf8().constData(), 0, which);
    const auto release = qScopeGuard([&] { cupsFreeJobs(std::max(count, 0), jobs); });
    for (int i = 0; i < count; ++i)
        visit(jobs[i]);
    return count;
}

}  // namespace

// In process 4242 the first server's queue is "vantorix-test-4242-1", and its cups-pdf file is
// "/etc/cups/cups-pdf-vantorix-test-4242-1.conf". The device URI that addQueue gives the queue
// ends in the same name.
CupsTestServer::CupsTestServer()
    : m_dir(QDir::tempPath() + QStringLiteral("/vantorix-cups-XXXXXX")),
      m_queue(
          QStringLiteral("vantorix-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++s_queueCount)),
      m_pdfConfig(kPdfConfigFolder + QStringLiteral("/cups-pdf-%1.conf").arg(m_queue)) {}

CupsTestServer::~CupsTestServer() {
    stop();
}

// Each step relies on the one before it: the configuration needs the folders, the scheduler needs
// its configuration, and the queue needs a socket that answers. Short-circuiting leaves the first
// failure's reason in error.
bool CupsTestServer::start(QString* error) {
    return checkMachine(error) && makeFolders(error) && writeConfiguration(error) && startScheduler(error) &&
           waitForSocket(error) && addQueue(error);
}

bool CupsTestServer::checkMachine(QString* error) const {
    if (::geteuid() != 0)
        return fail(error, QStringLiteral("a private cupsd with the cups-pdf backend needs root"));
    // The poppler tools are required here as well, so a machine that lacks them fails at start
    // with one clear message.
    for (const QString& needed : {kCupsd, kLpadmin, kCupsEnable, kCupsDisable, kPdfBackend, kPdfDriverFile,
                                  QStringLiteral("/usr/bin/pdfinfo"), QStringLiteral("/usr/bin/pdftoppm")}) {
        if (!QFileInfo::exists(needed))
            return fail(error, QStringLiteral("%1 is missing: scripts/setup installs cups, cups-client, "
                                              "printer-driver-cups-pdf and poppler-utils")
                                   .arg(needed));
    }
    if (!QFileInfo(kPdfConfigFolder).isDir())
        return fail(error, kPdfConfigFolder + QStringLiteral(" is missing"));
    return true;
}

bool CupsTestServer::makeFolders(QString* error) {
    if (!m_dir.isValid())
        return fail(error, QStringLiteral("no temporary folder: ") + m_dir.errorString());
    // sun_path has to hold the encoded path plus a terminating NUL, so a path whose size equals
    // the array size is already too long.
    if (QFile::encodeName(socketPath()).size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return fail(error, QStringLiteral("socket path too long for a Unix socket: ") + socketPath());
    // Filters run as the scheduler's user lp and read the documents from the spool inside.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                            QFileDevice::ExeOther);
    // Each folder here is one that the configuration below names.
    for (const char* folder : {"etc", "spool", "cache", "state", "log", "out", "pdf-spool", "gs-tmp"}) {
        if (!QDir().mkpath(path(QString::fromLatin1(folder))))
            return fail(error, QStringLiteral("cannot make ") + path(QString::fromLatin1(folder)));
    }
    return true;
}

bool CupsTestServer::writeConfiguration(QString* error) const {
    // Everything the scheduler writes goes inside the temporary folder, and the scheduler runs as
    // user lp.
    const QString files =
        QStringLiteral(
            "ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
            "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
            "PageLog %1/log/page_log\nPrintcap %1/state/printcap\n"
            "User lp\nGroup lp\nSystemGroup root\nSandboxing relaxed\n")
            .arg(m_dir.path());
    // The only listener is the Unix socket. Kept job files and history let completedJobs() list
    // finished jobs and find their spool documents. The open policy lets any client read job
    // titles.
    const QString daemon =
        QStringLiteral(
            "Listen %1\nBrowsing No\nBrowseLocalProtocols none\nWebInterface No\nLogLevel info\n"
            "DefaultPaperSize A4\nPreserveJobFiles Yes\nPreserveJobHistory Yes\nMaxJobs 0\n"
            "ErrorPolicy abort-job\nDefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
            "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
            "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
            .arg(socketPath());
    // Points cups-pdf's output, spool, temporary files and log into the temporary folder.
    const QString pdf = QStringLiteral(
                            "Out %1/out\nAnonDirName %1/out\nSpool %1/pdf-spool\nGSTmp %1/gs-tmp\n"
                            "Log %1/log\nLogType 3\nUserUMask 0022\n")
                            .arg(m_dir.path());
    // Written in this order. m_pdfConfig lies outside the temporary folder and is removed by
    // stop().
    return writeText(path(QStringLiteral("etc/cups-files.conf")), files, error) &&
           writeText(path(QStringLiteral("etc/cupsd.conf")), daemon, error) &&
           writeText(m_pdfConfig, pdf, error);
}

bool CupsTestServer::startScheduler(QString* error) {
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // log() reads this file back.
    m_cupsd.setStandardOutputFile(path(QStringLiteral("log/cupsd_output")));
    // A test that crashes or is killed never reaches the destructor: the scheduler is then told to
    // stop, and ends its filters, as soon as this process is gone.
    const pid_t parent = ::getpid();
    // The modifier runs in the child before exec. If the parent died before prctl took effect, the
    // parent-death signal would never come, so the child then exits at once.
    m_cupsd.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
    });
    // -f keeps cupsd in the foreground, so the pid that QProcess tracks is the scheduler itself,
    // and stopScheduler can signal it.
    m_cupsd.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("etc/cupsd.conf")),
                           QStringLiteral("-s"), path(QStringLiteral("etc/cups-files.conf"))});
    // Tells stop() that filters may have been started and need a sweep.
    m_schedulerStarted = m_cupsd.waitForStarted(10000);
    if (m_schedulerStarted)
        return true;
    return fail(error, QStringLiteral("cupsd did not start: ") + m_cupsd.errorString());
}

// Polls every 50 ms for up to 20 s. The file must exist and also accept a connection, and if cupsd
// exits the loop stops at once and reports its log.
bool CupsTestServer::waitForSocket(QString* error) {
    QDeadlineTimer deadline(20000);
    while (m_cupsd.state() == QProcess::Running && !deadline.hasExpired()) {
        if (QFileInfo::exists(socketPath()) && connectTo(socketPath(), 500)) {
            pointClientsHere();
            return true;
        }
        QThread::msleep(50);
    }
    return fail(error, QStringLiteral("cupsd did not come up on %1:\n%2").arg(socketPath(), log()));
}

void CupsTestServer::pointClientsHere() {
    // Child tools and Qt's print support find the scheduler through this variable.
    m_environment.set("CUPS_SERVER", QFile::encodeName(socketPath()));
    // Either would name a destination other than the default queue.
    m_environment.unset("LPDEST");
    m_environment.unset("PRINTER");
    // libcups keeps the server it has once used for the thread; this makes it read the new one.
    cupsSetServer(QFile::encodeName(socketPath()).constData());
    m_serverSet = true;
}

// -E enables the queue, -v gives it the cups-pdf device named after the queue, and -m picks the
// driver. The second call makes it the default destination.
bool CupsTestServer::addQueue(QString* error) const {
    const QStringList add = {QStringLiteral("-p"),
                             m_queue,
                             QStringLiteral("-E"),
                             QStringLiteral("-v"),
                             QStringLiteral("cups-pdf:/") + m_queue,
                             QStringLiteral("-m"),
                             kPdfDriver};
    return runQueueTool(kLpadmin, add, error) &&
           runQueueTool(kLpadmin, {QStringLiteral("-d"), m_queue}, error);
}

bool CupsTestServer::runQueueTool(const QString& program, const QStringList& arguments,
                                  QString* error) const {
    // Passing -h with the socket sends every tool to this scheduler whatever the environment
    // holds. Each call has up to 30 s.
    return runTool(program, QStringList{QStringLiteral("-h"), socketPath()} + arguments, nullptr, error,
                   30000);
}

bool CupsTestServer::disableQueue() {
    // No error text is collected, so a failure shows only in the return value.
    return runQueueTool(kCupsDisable, {m_queue}, nullptr);
}

bool CupsTestServer::enableQueue() {
    return runQueueTool(kCupsEnable, {m_queue}, nullptr);
}

int CupsTestServer::activeJobs() const {
    return visitJobs(socketPath(), m_queue, CUPS_WHICHJOBS_ACTIVE, [](const cups_job_t&) {});
}

// -1 from an unanswering scheduler counts as busy, so the wait runs until the timeout and returns
// false.
bool CupsTestServer::waitUntilIdle(int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    while (activeJobs() != 0) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

QList<CupsTestServer::Job> CupsTestServer::completedJobs() const {
    QList<Job> jobs;
    visitJobs(socketPath(), m_queue, CUPS_WHICHJOBS_COMPLETED, [&](const cups_job_t& job) {
        // The id is padded to five digits, so job 7 gives "spool/d00007-001". Only the first
        // document of each job is named.
        const QString document = path(QStringLiteral("spool/d%1-001").arg(job.id, 5, 10, QLatin1Char('0')));
        jobs.append({job.id, QString::fromUtf8(job.title), job.state, document});
    });
    // Ordered by id so that callers can rely on "oldest first".
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return jobs;
}

QString CupsTestServer::log() const {
    return readText(path(QStringLiteral("log/cupsd_output"))) +
           readText(path(QStringLiteral("log/error_log"))) +
           readText(path(QStringLiteral("log/cups-pdf-%1_log").arg(m_queue)));
}

// The scheduler goes first so that its filters can end, then the leftovers, then the configuration
// in /etc/cups, and last the libcups server goes back to its default.
void CupsTestServer::stop() {
    if (m_cupsd.state() != QProcess::NotRunning)
        stopScheduler();
    if (m_schedulerStarted)
        endLeftovers();
    QFile::remove(m_pdfConfig);
    if (m_serverSet)
        cupsSetServer(nullptr);
}

void CupsTestServer::stopScheduler() {
    // Signals go to the pid directly: SIGTERM with up to 10 s to exit, then SIGKILL with up to 5 s
    // more.
    const pid_t pid = pid_t(m_cupsd.processId());
    ::kill(pid, SIGTERM);
    if (!m_cupsd.waitForFinished(10000)) {
        ::kill(pid, SIGKILL);
        m_cupsd.waitForFinished(5000);
    }
}

// The scheduler ends its filters and backends as it stops; any still running after a while (it was
// killed, or one ignored the signal) are ended here. They carry the queue name or a path in the folder.
void CupsTestServer::endLeftovers() const {
    // The trailing slash keeps a sibling folder whose name merely starts with the same text from
    // matching.
    const QString folder = m_dir.path() + u'/';
    const auto ours = [&](const QString& argument) {
        return argument == m_queue || argument.contains(folder);
    };
    QList<qint64> left = processesWithArgument(ours);
    // Gives leftovers up to 5 s to end on their own, rechecking every 50 ms, and kills whatever is
    // still running after that.
    for (QDeadlineTimer deadline(5000); !left.isEmpty() && !deadline.hasExpired();
         left = processesWithArgument(ours))
        QThread::msleep(50);
    for (qint64 pid : left)
        ::kill(pid_t(pid), SIGKILL);
}
