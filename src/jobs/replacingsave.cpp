/*
 * Writes a file through a temporary sibling so the target is only ever replaced by a finished
 * file. createTemporarySibling reserves a new hidden name in the target's folder, and
 * saveReplacing hands that name's encoded path to the writer. It then renames the temporary over
 * the target, or removes it if anything failed. systemCause turns errno into the text a failed
 * SaveResult carries, so it must run right after the failing call.
 */
#include "jobs/replacingsave.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QString randomSuffix() {
    // sizeof counts the terminating zero, hence the minus one: bounded(36) gives indexes 0 to 35,
    // and six picks give 36^6 (about 2.2 billion) possible names.
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet) - 1)]);
    return suffix;
}

}  // namespace

QString systemCause() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString createTemporarySibling(const QString& target) {
    // With no '/' in target, slash is -1, so folder is empty and name is the whole target:
    // "photo.jpg" gives ".photo.jpg.XXXXXX" in the current directory.
    const qsizetype slash = target.lastIndexOf(u'/');
    const QString folder = target.left(slash + 1);
    const QString name = target.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder + u'.' + name + u'.' + randomSuffix();
        // 0666 under the umask, as any new file of the user's; O_EXCL so no one else's file is reused.
        const int fd =
            ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // Any error but a name clash (no permission, no space, missing folder) would repeat for
        // every name, so give up at once with errno left for systemCause; after 100 clashes errno
        // is EEXIST.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

SaveResult saveReplacing(const QString& target,
                         const std::function<SaveResult(const QByteArray& tempPath)>& writer) {
    const QString temp = createTemporarySibling(target);
    if (temp.isEmpty())
        return SaveResult::failed(systemCause());
    const QByteArray tempPath = QFile::encodeName(temp);
    SaveResult result = writer(tempPath);
    // The rename runs only after a successful write; if it fails, the result turns into a failure
    // so the temporary is removed below.
    if (result.saved && std::rename(tempPath.constData(), QFile::encodeName(target).constData()) != 0)
        result = SaveResult::failed(systemCause());
    // A write that failed or a rename that failed both leave the temporary to delete, and the
    // target as it was.
    if (!result.saved)
        std::remove(tempPath.constData());
    return result;
}
