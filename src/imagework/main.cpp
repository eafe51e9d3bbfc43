// vantorix-imagework: converts the files a conversion job hands it, one at a time, in memory, and reads
// images for a print job.
// Requests come on standard input and outcomes leave on standard output, as frames. The job starts one
// such process per core, so that a decoder that crashes, hangs or eats memory costs one file only.
//
//   vantorix-imagework --scratch FILE [--memory-cap BYTES]

#include "jobs/allocatortuning.h"
#include "jobs/fileconversion.h"
#include "jobs/freeimagelibrary.h"
#include "jobs/printoutcome.h"
#include "jobs/workprotocol.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace {

bool readExactly(int fd, char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= size_t(n);
    }
    return true;
}

std::optional<QByteArray> readFrame(int fd) {
    char header[kFrameHeaderSize];
    if (!readExactly(fd, header, sizeof header))
        return std::nullopt;
    const quint64 length = frameLength(header);
    if (length > quint64(1) << 30)
        return std::nullopt;
    QByteArray payload(qsizetype(length), Qt::Uninitialized);
    if (!readExactly(fd, payload.data(), size_t(length)))
        return std::nullopt;
    return payload;
}

// AddressSanitizer reserves terabytes of address space for its shadow memory: a sanitizer build runs
// its helpers without a cap.
#ifdef VANTORIX_SANITIZE
constexpr bool kCapsMemory = false;
#else
constexpr bool kCapsMemory = true;
#endif

void capMemory(const char* bytes) {
    const rlim_t cap = std::strtoull(bytes, nullptr, 10);
    if (cap == 0 || !kCapsMemory)
        return;
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
}

// Misbehaviour on request, for the tests of the job's recovery: VANTORIX_IMAGEWORK_FAULT holds
// "crash:NAMES", "hang:NAMES" or "memory:NAMES", and the files named (comma-separated) trigger it.
void injectFault(const QString& path) {
    const QByteArray fault = qgetenv("VANTORIX_IMAGEWORK_FAULT");
    const qsizetype colon = fault.indexOf(':');
    if (colon < 0 || !fault.mid(colon + 1).split(',').contains(QFile::encodeName(QFileInfo(path).fileName())))
        return;
    const QByteArray kind = fault.left(colon);
    if (kind == "crash")
        std::abort();
    if (kind == "hang")
        std::this_thread::sleep_for(std::chrono::hours(1));
    if (kind == "memory") {
        // More than any cap a job sets: the allocation fails as a decoder's would, and the helper ends
        // as it does when operator new finds no memory.
        void* block = std::malloc(size_t(1) << 46);
        if (!block)
            throw std::bad_alloc();
        std::free(block);
    }
}

QString scratchArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--scratch") == 0)
            return QFile::decodeName(argv[i + 1]);
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // Ctrl-C in a terminal reaches the whole process group: the job decides what a cancel stops.
    std::signal(SIGINT, SIG_IGN);
    tuneAllocatorForImages();
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--memory-cap") == 0)
            capMemory(argv[i + 1]);
    }
    // Standard output carries the frames; anything a library prints goes to standard error instead.
    const int channel = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);

    const QString folder = QFileInfo(QFile::decodeName(argv[0])).absolutePath() + u'/';
    const auto library = FreeImageLibrary::bind(FreeImageLibrary::defaultCandidates(folder));
    if (library)
        library->useSecondReader(SecondReader::moduleIn(folder));
    if (!library || !writeAll(channel, frame(encodeOutcome(0, {}))))
        return 3;
    // The job owns the scratch file's folder and removes it, also after a helper it had to kill.
    const QString scratchFile = scratchArgument(argc, argv);
    if (scratchFile.isEmpty())
        return 2;
    while (const auto payload = readFrame(STDIN_FILENO)) {
        const std::optional<WorkRequest> request = decodeRequest(*payload);
        if (!request)
            return 2;
        injectFault(request->path);
        const FileOutcome outcome = request->task == WorkRequest::Task::Convert
                                        ? convertAhead(library->api(), *request, scratchFile)
                                        : answerPrintRequest(library->api(), *request);
        if (!writeAll(channel, frame(encodeOutcome(request->id, outcome))))
            return 1;
    }
    return 0;
}
