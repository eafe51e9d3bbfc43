/*
 * Checks the argument handling of both programs. The built programs are started with no display to
 * be found. Their exit code, the start of their output and their error text are compared for
 * version, help and an unknown option. Then parseProgramArguments alone is given lists that mix
 * window-system options, the program's own options and paths.
 */
#include "app/programarguments.h"

#include <QProcess>

#include <gmock/gmock.h>

namespace {

// As from a terminal without any display: no window system to be had.
TEST(ProgramOptions, VersionAndHelpAnswerWithoutADisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these gone no platform can be reached, so version and help have to be answered before
    // any window system is asked for.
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
        {"vantorix", {"--bogus"}, ""},
    };
    // A help option still wins after a path that does not exist; an unknown option exits with code
    // 2 and explains itself on standard error, and every other case leaves standard error empty.
    for (const auto& c : cases) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VANTORIX_PROGRAM_DIR "/") + QLatin1String(c.program), c.args);
        ASSERT_TRUE(process.waitForFinished(60000)) << c.program;
        const QByteArray err = process.readAllStandardError();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.program << ' ' << err.data();
        const bool bogus = c.args.contains("--bogus");
        EXPECT_EQ(process.exitCode(), bogus ? 2 : 0) << c.program << ' ' << err.data();
        EXPECT_TRUE(process.readAllStandardOutput().startsWith(c.out)) << c.program;
        if (bogus)
            EXPECT_TRUE(err.startsWith("vantorix: unknown option '--bogus'\nusage: vantorix")) << err.data();
        else
            EXPECT_TRUE(err.isEmpty()) << err.data();
    }
}

// The window system's options and their values are left to it; anything else with a dash is ours.
TEST(ProgramOptions, WindowSystemOptionsPassUnseen) {
    // "-platform" and "--platform" take the next argument as their value, and "-style=Fusion"
    // carries its own. "--" ends options, so a later "-platform" is a path. "-platformx" is no
    // window-system option, so its would-be value becomes a path, and "-reverse" takes no value,
    // so "-reverse=1" is unknown.
    const struct {
        QStringList args;
        const char* unknown;
        QStringList paths;
    } cases[] = {
        {{"-platform", "offscreen", "a.png"}, "", {"a.png"}},
        {{"--platform", "offscreen", "-style=Fusion", "-reverse", "b"}, "", {"b"}},
        {{"-stylesheet", "x.qss", "--", "-platform"}, "", {"-platform"}},
        {{"-reverse", "--bogus", "c"}, "--bogus", {"c"}},
        {{"-platformx", "offscreen"}, "-platformx", {"offscreen"}},
        {{"-reverse=1"}, "-reverse=1", {}},
    };
    for (const auto& c : cases) {
        const ProgramArguments parsed = parseProgramArguments(c.args);
        EXPECT_EQ(parsed.unknownOption, QLatin1String(c.unknown)) << c.args.join(' ').toStdString();
        EXPECT_EQ(parsed.paths, c.paths) << c.args.join(' ').toStdString();
    }
}

}  // namespace
