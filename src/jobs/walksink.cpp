/*
 * Passes walk events straight on: log lines to the work log, status to the host, and files to the
 * step.
 */
#include "jobs/walksink.h"

#include "core/worklog.h"

DirectWalkSink::DirectWalkSink(WalkHost& host, WorkLog& log, WorkerStatus& status, FileStep step)
    : m_host(host), m_log(log), m_status(status), m_step(std::move(step)) {}

void DirectWalkSink::logLine(const QString& line) {
    writeLineOrAbort(m_log, line);
}

void DirectWalkSink::showStatus(const std::optional<QString>& text) {
    if (text)
        m_status.text = *text;
    m_host.showStatus(m_status);
}

void DirectWalkSink::handFile(const WalkEntry& record) {
    // A step that throws leaves the file uncounted.
    m_step(record);
    ++m_status.files;
}
