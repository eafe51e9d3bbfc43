#pragma once

#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// The plain-text log of a batch job: one message per line, CR LF line ends, text in the
// system's 8-bit encoding (UTF-8 on Linux, so file names read back byte for byte).
// Every write is checked; the owner ends its job when one fails.
class WorkLog {
public:
    using Echo = std::function<void(const QString& line)>;

    WorkLog();
    ~WorkLog();
    WorkLog(const WorkLog&) = delete;
    WorkLog& operator=(const WorkLog&) = delete;

    // Creates or empties the file at path. False when it cannot be opened for writing.
    bool open(const QString& path);
    // Takes over an already open device (tests use this to make writes fail).
    void open(std::unique_ptr<QIODevice> device);
    bool isOpen() const;

    // Appends message and CR LF. False when the write did not go through.
    bool writeLine(const QString& message);
    // Flushes and closes. False when the last bytes could not be written.
    bool close();

    // Called with every line written, after the write succeeded.
    void setEcho(Echo echo) { m_echo = std::move(echo); }

private:
    std::unique_ptr<QIODevice> m_device;
    Echo m_echo;
};

// Thrown inside a job when its log cannot be written: the job ends at once.
struct WorkLogFailure {};

// Writes one line or throws WorkLogFailure.
void writeLineOrAbort(WorkLog& log, const QString& message);

// The frame of a job's run: opens the log at path, runs body and closes the log. False when the log
// could not be opened or written, or when body returned false; body's log writes that fail end it at once.
bool runWithWorkLog(WorkLog& log, const QString& path, WorkLog::Echo echo, const std::function<bool()>& body);
