/*
 * Starts program, waits up to timeoutMs, and counts only a normal exit with code 0 as success. On
 * failure the error names the whole command line. It adds trimmed standard error when the tool
 * finished, or QProcess's error text when it timed out or never started.
 */
#include "support/toolprocess.h"

#include <QProcess>

bool runTool(const QString& program, const QStringList& arguments, QByteArray* output, QString* error,
             int timeoutMs) {
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        if (output)
            *output = process.readAllStandardOutput();
        return true;
    }
    if (error) {
        const QString reason = finished ? QString::fromLocal8Bit(process.readAllStandardError()).trimmed()
                                        : process.errorString();
        *error = program + u' ' + arguments.join(u' ') + QStringLiteral(": ") + reason;
    }
    return false;
}
