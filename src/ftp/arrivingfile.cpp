#include "ftp/arrivingfile.h"

#include "ftp/owneddescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// A name for a moment beside target, hidden as the files of a download that was cut off there would be.
QString hiddenBeside(const QString& target) {
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

void syncPath(const QByteArray& path, int flags) {
    const OwnedDescriptor fd(::open(path.constData(), flags | O_CLOEXEC));
    if (fd)
        ::fdatasync(fd.get());
}

}  // namespace

ArrivingFile::ArrivingFile(QString target) : m_target(std::move(target)) {}

ArrivingFile::~ArrivingFile() {
    if (!m_namedTemporary.isEmpty())
        ::unlink(m_namedTemporary.constData());
}

bool ArrivingFile::open() {
    const QByteArray folder = encoded(QFileInfo(m_target).absolutePath());
    m_fd.reset(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (m_fd)
        return true;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return fail(errno);
    m_namedTemporary = encoded(hiddenBeside(m_target));
    m_fd.reset(::open(m_namedTemporary.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
    if (m_fd)
        return true;
    m_namedTemporary.clear();
    return fail(errno);
}

bool ArrivingFile::write(const QByteArray& block) {
    const char* from = block.constData();
    qsizetype left = block.size();
    while (left > 0) {
        const ssize_t done = ::write(m_fd.get(), from, size_t(left));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return fail(done < 0 ? errno : ENOSPC);
        from += done;
        left -= done;
        m_written += done;
    }
    startWriteBack();
    return true;
}

// Large files go to the disk while they still arrive, so that the sync at the end of the run has
// little left to wait for.
void ArrivingFile::startWriteBack() {
    constexpr off_t kWriteBackStep = 8 << 20;
    if (m_written - m_handedToDisk < kWriteBackStep)
        return;
    ::sync_file_range(m_fd.get(), m_handedToDisk, m_written - m_handedToDisk, SYNC_FILE_RANGE_WRITE);
    m_handedToDisk = m_written;
}

// The rest of a kept file goes to the disk now, without waiting: by the sync at the end of the run
// every file's data is on its way, and that sync commits them together instead of one by one.
bool ArrivingFile::keep(bool mayReplace) {
    if (!takeName(mayReplace))
        return false;
    ::sync_file_range(m_fd.get(), m_handedToDisk, 0, SYNC_FILE_RANGE_WRITE);
    m_handedToDisk = m_written;
    return true;
}

bool ArrivingFile::takeName(bool mayReplace) {
    const QByteArray target = encoded(m_target);
    if (!mayReplace)
        return linkTo(target);
    // A link under a name of its own first, then a rename over the target: the target is never missing.
    const QByteArray beside = encoded(hiddenBeside(m_target));
    if (!linkTo(beside))
        return false;
    if (::rename(beside.constData(), target.constData()) == 0)
        return true;
    const int code = errno;
    ::unlink(beside.constData());
    return fail(code);
}

bool ArrivingFile::linkTo(const QByteArray& name) {
    if (m_namedTemporary.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd.get());
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        return fail(errno);
    }
    if (::link(m_namedTemporary.constData(), name.constData()) != 0)
        return fail(errno);
    ::unlink(m_namedTemporary.constData());
    m_namedTemporary.clear();
    return true;
}

bool ArrivingFile::fail(int code) {
    m_error = code == EEXIST ? QStringLiteral("Destination file already exists.")
                             : QString::fromLocal8Bit(std::strerror(code));
    return false;
}

void syncKeptFiles(const QStringList& paths) {
    QSet<QString> folders;
    for (const QString& path : paths) {
        syncPath(encoded(path), O_RDONLY);
        folders.insert(QFileInfo(path).absolutePath());
    }
    for (const QString& folder : folders)
        syncPath(encoded(folder), O_RDONLY | O_DIRECTORY);
}
