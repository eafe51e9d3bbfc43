/*
 * Each WorkLog owns at most one device, opened from a path or handed in whole, and writes only
 * while that device is open. writeLine turns a message into local 8-bit bytes with CR LF and
 * passes it to the echo only after every byte went out. close flushes and checks a QFile, then
 * drops the device, and the destructor calls it too. runWithWorkLog opens the log, sets the echo,
 * runs body and closes. writeLineOrAbort turns a failed write into WorkLogFailure, which
 * runWithWorkLog catches and returns as false.
 */
#include "core/worklog.h"

#include <QFile>

WorkLog::WorkLog() = default;
WorkLog::~WorkLog() {
    close();
}

bool WorkLog::open(const QString& path) {
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: each line reaches the file at once, so a failing disk is seen at the line that failed.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    m_device = std::move(file);
    return true;
}

void WorkLog::open(std::unique_ptr<QIODevice> device) {
    m_device = std::move(device);
}

bool WorkLog::isOpen() const {
    return m_device && m_device->isOpen();
}

bool WorkLog::writeLine(const QString& message) {
    if (!isOpen())
        return false;
    const QByteArray bytes = message.toLocal8Bit() + "\r\n";
    // A short count is a failure just as -1 is, so a line cut off part way never counts as
    // written.
    if (m_device->write(bytes) != bytes.size())
        return false;
    if (m_echo)
        m_echo(message);
    return true;
}

bool WorkLog::close() {
    if (!m_device)
        return true;
    bool ok = true;
    // Only a QFile is flushed and checked for errors; any other device is just closed and counts
    // as written.
    if (auto* file = qobject_cast<QFile*>(m_device.get()))
        ok = file->flush() && file->error() == QFileDevice::NoError;
    m_device->close();
    m_device.reset();
    return ok;
}

void writeLineOrAbort(WorkLog& log, const QString& message) {
    if (!log.writeLine(message))
        throw WorkLogFailure{};
}

bool runWithWorkLog(WorkLog& log, const QString& path, WorkLog::Echo echo,
                    const std::function<bool()>& body) {
    if (!log.open(path))
        return false;
    log.setEcho(std::move(echo));
    try {
        const bool done = body();
        // Close runs even when body returned false, so the log is finished either way; the result
        // is false if either one failed.
        return log.close() && done;
    } catch (const WorkLogFailure&) {
        // After a throw the device stays open here and is closed by a later close or by the
        // destructor.
        return false;
    }
}
