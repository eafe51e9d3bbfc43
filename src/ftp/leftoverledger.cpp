/*
 * Keeps the leftover records either in memory or in a JSON file that runs at the same time share.
 * Every change goes through update(), which takes an exclusive lock file, reads the whole file,
 * drops the names settled since the last write, applies the change and writes the result back by
 * renaming a new copy over the file. settle() only queues a name in m_settled. in() hides queued
 * names at once, and the queue reaches the file with the next update or in the destructor.
 */
#include "ftp/leftoverledger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <utility>

#include <sys/file.h>
#include <cerrno>
#include <csignal>

namespace {

// Records of servers never visited again are dropped, the oldest first, past this many.
constexpr qsizetype kMostKept = 2000;

// kill with signal 0 sends nothing and only probes the pid: success, or EPERM (the process exists
// but may not be signalled), means it is alive. This process and pids of 0 or below are excluded,
// so this run's own records are returned.
bool isAnotherRunningProcess(qint64 pid) {
    return pid != QCoreApplication::applicationPid() && pid > 0 &&
           (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// A record is identified by server, folder and name; original, replaced and owner are not
// compared, so add() replaces an older record for the same name.
bool sameEntry(const Leftover& a, const Leftover& b) {
    return a.server == b.server && a.folder == b.folder && a.name == b.name;
}

QJsonObject toJson(const Leftover& leftover) {
    QJsonObject object{{QStringLiteral("server"), leftover.server},
                       {QStringLiteral("folder"), leftover.folder},
                       {QStringLiteral("name"), leftover.name},
                       {QStringLiteral("owner"), leftover.owner}};
    // Only files moved aside get original and replaced; fromJson reads their absence as empty and
    // false.
    if (leftover.movedAside()) {
        object.insert(QStringLiteral("original"), leftover.original);
        object.insert(QStringLiteral("replaced"), leftover.replaced);
    }
    return object;
}

Leftover fromJson(const QJsonObject& object) {
    return {object.value(QLatin1StringView("server")).toString(),
            object.value(QLatin1StringView("folder")).toString(),
            object.value(QLatin1StringView("name")).toString(),
            object.value(QLatin1StringView("original")).toString(),
            object.value(QLatin1StringView("replaced")).toBool(),
            object.value(QLatin1StringView("owner")).toInteger()};
}

}  // namespace

LeftoverLedger::LeftoverLedger(QString path) : m_path(std::move(path)) {}

// An empty change still runs update(), which takes the queued settled names out of the file.
LeftoverLedger::~LeftoverLedger() {
    if (!m_settled.isEmpty())
        update([](QList<Leftover>&) {});
}

void LeftoverLedger::add(const Leftover& leftover) {
    Leftover owned = leftover;
    // Stamped here so that in() in other running processes skips the record while this process
    // lives.
    owned.owner = QCoreApplication::applicationPid();
    update([&](QList<Leftover>& all) {
        // Removing the equal record first keeps one record per name. The new one goes to the end,
        // which write() keeps longest.
        all.removeIf([&](const Leftover& l) { return sameEntry(l, owned); });
        all << owned;
    });
}

void LeftoverLedger::markReplaced(const Leftover& leftover) {
    update([&](QList<Leftover>& all) {
        for (Leftover& l : all) {
            if (sameEntry(l, leftover))
                l.replaced = true;
        }
    });
}

void LeftoverLedger::settle(const Leftover& leftover) {
    if (m_path.isEmpty())
        m_memory.removeIf([&](const Leftover& l) { return sameEntry(l, leftover); });
    else
        m_settled << leftover;
}

QList<Leftover> LeftoverLedger::in(const QString& server, const QString& folder) const {
    QList<Leftover> found;
    // With a file the file is read again on every call, so records added by other runs show up.
    for (const Leftover& l : m_path.isEmpty() ? m_memory : read()) {
        const bool settled = std::any_of(m_settled.cbegin(), m_settled.cend(),
                                         [&](const Leftover& s) { return sameEntry(s, l); });
        if (l.server == server && l.folder == folder && !settled && !isAnotherRunningProcess(l.owner))
            found << l;
    }
    return found;
}

// Runs of the program at the same time each change the file under a lock, so no change is lost.
void LeftoverLedger::update(const Change& change) {
    if (m_path.isEmpty()) {
        change(m_memory);
        return;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile lock(m_path + QStringLiteral(".lock"));
    // The lock is held from here until lock closes at the end of this function, and it covers the
    // read, the change and the write.
    if (lock.open(QIODevice::WriteOnly))
        ::flock(lock.handle(), LOCK_EX);  // let go when the file closes
    QList<Leftover> all = read();
    // std::exchange empties m_settled, so each settled name is taken out of the file only once.
    for (const Leftover& settled : std::exchange(m_settled, {}))
        all.removeIf([&](const Leftover& l) { return sameEntry(l, settled); });
    change(all);
    write(all);
}

QList<Leftover> LeftoverLedger::read() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Leftover> all;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        const Leftover leftover = fromJson(value.toObject());
        // A file that is missing, unreadable or not a JSON array gives no records, and so do
        // records without a server or a name.
        if (!leftover.server.isEmpty() && !leftover.name.isEmpty())
            all << leftover;
    }
    return all;
}

// A new file takes the old one's name whole. It is not synced to the disk: the ledger is to outlive the
// program, and a system that goes down costs no more than leftovers.
void LeftoverLedger::write(const QList<Leftover>& leftovers) {
    QJsonArray array;
    // Only the last kMostKept records are written. Because add() appends, the ones dropped are the
    // oldest: with 2003 records, writing starts at index 3.
    for (const Leftover& leftover : leftovers.mid(std::max<qsizetype>(0, leftovers.size() - kMostKept)))
        array << toJson(leftover);
    const QString next = m_path + QStringLiteral(".new");
    QFile file(next);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(QJsonDocument(array).toJson(QJsonDocument::Indented)) >= 0;
    file.close();
    // The rename runs only after a successful write and close, so a failed write leaves the old
    // file untouched.
    if (written && file.error() == QFileDevice::NoError)
        std::rename(QFile::encodeName(next).constData(), QFile::encodeName(m_path).constData());
}
