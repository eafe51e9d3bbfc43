#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

// A one-line progress display on standard error, drawn only when it is a terminal: a count of files
// and the current step, redrawn in place (at most ten times a second, or when the count changes) and
// cleared before other output.
class TerminalProgress {
public:
    // countWords follows the count: "files done" unless told otherwise.
    explicit TerminalProgress(const QString& countWords = QStringLiteral("files done"));
    void show(int filesDone, const QString& text);
    void clear();

private:
    bool m_enabled;
    bool m_drawn = false;
    int m_lastCount = -1;
    QElapsedTimer m_sinceDraw;
    int m_width = 80;
    QString m_countWords;
};
