/*
 * Lists the numbered folders of /proc and reads each process's command line, whose arguments are
 * separated by NUL bytes.
 */
#include "support/processlist.h"

#include <QDir>
#include <QFile>

#include <algorithm>

QList<qint64> processesWithArgument(const std::function<bool(const QString&)>& matches) {
    QList<qint64> found;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        QFile commandLine(proc.filePath(entry + QStringLiteral("/cmdline")));
        // Entries that are not process ids, and processes that have ended or cannot be read, are
        // skipped.
        if (!isPid || !commandLine.open(QIODevice::ReadOnly))
            continue;
        // A command line ending in NUL gives an empty last element, and matches is called with
        // that element too.
        const QList<QByteArray> arguments = commandLine.readAll().split('\0');
        if (std::any_of(arguments.cbegin(), arguments.cend(), [&](const QByteArray& argument) {
                return matches(QString::fromLocal8Bit(argument));
            }))
            found << pid;
    }
    return found;
}
