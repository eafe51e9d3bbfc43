/*
 * Draws a one-line status on standard error only when standard error is a terminal. Each draw
 * returns to the line's start and erases to its end, and clear erases the line, so that other
 * output starts on a clean line.
 */
#include "batch/terminalprogress.h"

#include <sys/ioctl.h>
#include <unistd.h>

TerminalProgress::TerminalProgress(const QString& countWords)
    : m_enabled(isatty(STDERR_FILENO) == 1), m_countWords(countWords) {
    winsize size{};
    if (m_enabled && ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20)
        m_width = size.ws_col;
}

void TerminalProgress::show(int filesDone, const QString& text) {
    constexpr qint64 kRedrawMs = 100;
    if (!m_enabled ||
        (filesDone == m_lastCount && m_sinceDraw.isValid() && m_sinceDraw.elapsed() < kRedrawMs))
        return;
    m_lastCount = filesDone;
    m_sinceDraw.start();
    // The spinner advances with the file count, not with time.
    static const char kSpinner[] = "|/-\\";
    QString line = QStringLiteral("[%1] %2 %3  %4")
                       .arg(QLatin1Char(kSpinner[filesDone % 4]))
                       .arg(filesDone)
                       .arg(m_countWords, text);
    // A line as wide as the terminal would wrap, so it is cut. With 80 columns it becomes 76
    // characters plus three dots, 79 in all.
    if (line.size() >= m_width)
        line = line.left(m_width - 4) + QStringLiteral("...");
    std::fprintf(stderr, "\r\033[K%s", line.toLocal8Bit().constData());
    std::fflush(stderr);
    m_drawn = true;
}

void TerminalProgress::clear() {
    if (!m_drawn)
        return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    m_drawn = false;
}
