#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

struct BatchOutcome {
    int exitCode = -1;  // -1 when the program did not end by itself
    QString out;
    QString err;
};

// Runs vantorix-batch with args and a settings store of its own below configHome; onStarted runs once
// the program has started.
BatchOutcome runBatch(const QStringList& args, const QString& configHome,
                      const std::function<void(QProcess&)>& onStarted = {});
