#include <QProcess>

#include <gmock/gmock.h>

namespace {

struct Finished {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program run as from a terminal without any display: no window system to be had.
Finished runWithoutDisplay(const char* program, const QStringList& args) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VANTORIX_PROGRAM_DIR "/") + QLatin1String(program), args);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(ProgramOptions, VersionAndHelpAnswerWithoutADisplay) {
    struct Case {
        const char* program;
        QStringList args;
        QByteArray out;  // the start of standard output
    };
    const Case cases[] = {
        {"vantorix", {"--version"}, "vantorix " VANTORIX_VERSION "\n"},
        {"vantorix-batch", {"--version"}, "vantorix-batch " VANTORIX_VERSION "\n"},
        {"vantorix", {"--help"}, "usage: vantorix [FILE|FOLDER]...\n"},
        {"vantorix", {"/no/such/picture.png", "-h"}, "usage: vantorix [FILE|FOLDER]...\n"},
    };
    for (const Case& c : cases) {
        const Finished run = runWithoutDisplay(c.program, c.args);
        EXPECT_EQ(run.exitCode, 0) << c.program << ' ' << c.args.join(' ').toStdString() << ": "
                                   << run.err.data();
        EXPECT_TRUE(run.out.startsWith(c.out)) << run.out.data();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.data();
    }
}

}  // namespace
