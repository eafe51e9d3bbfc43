#include <QProcess>

#include <gmock/gmock.h>

namespace {

// As from a terminal without any display: no window system to be had.
TEST(ProgramOptions, VersionAndHelpAnswerWithoutADisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    const struct {
        const char* program;
        QStringList args;
        QByteArray out;  // the start of standard output
    } cases[] = {
        {"vantorix", {"--version"}, "vantorix " VANTORIX_VERSION "\n"},
        {"vantorix-batch", {"--version"}, "vantorix-batch " VANTORIX_VERSION "\n"},
        {"vantorix", {"--help"}, "usage: vantorix [FILE|FOLDER]...\n"},
        {"vantorix", {"/no/such/picture.png", "-h"}, "usage: vantorix [FILE|FOLDER]...\n"},
    };
    for (const auto& c : cases) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VANTORIX_PROGRAM_DIR "/") + QLatin1String(c.program), c.args);
        ASSERT_TRUE(process.waitForFinished(60000)) << c.program;
        const QByteArray err = process.readAllStandardError();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.program << ' ' << err.data();
        EXPECT_EQ(process.exitCode(), 0) << c.program << ' ' << err.data();
        EXPECT_TRUE(process.readAllStandardOutput().startsWith(c.out)) << c.program;
        EXPECT_TRUE(err.isEmpty()) << err.data();
    }
}

}  // namespace
