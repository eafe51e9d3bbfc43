/*
 * Starts the batch program from the build's program folder with XDG_CONFIG_HOME set to configHome.
 * It waits up to a minute and collects the exit code and both outputs.
 */
#include "batchrun.h"

#include <gtest/gtest.h>

BatchOutcome runBatch(const QStringList& args, const QString& configHome,
                      const std::function<void(QProcess&)>& onStarted) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", configHome);
    process.setProcessEnvironment(environment);
    process.start(VANTORIX_PROGRAM_DIR "/vantorix-batch", args);
    // Runs before the wait, so the caller can still act on the running program.
    if (onStarted)
        onStarted(process);
    EXPECT_TRUE(process.waitForFinished(60000));
    // A crash or kill yields -1, because Qt's exit code only means something after a normal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
