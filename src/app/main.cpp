// Vantorix: the splash, then the main window until it is closed. --help, --version and a wrong option
// are answered before any window system is asked for, so they work without a display.
#include "app/openrequest.h"
#include "app/programarguments.h"
#include "app/tfrmmain.h"
#include "core/programversion.h"
#include "widgets/artwork.h"
#include "widgets/tfrmsplash.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include <cstdio>

namespace {

// Without a desktop theme the file pictures come from the Adwaita theme.
void ensureIconTheme() {
    const QString theme = QIcon::themeName();
    if (!theme.isEmpty() && theme != QStringLiteral("hicolor"))
        return;
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QStringList argumentsOf(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    return args;
}

// The answer to --help or --version; false when neither was asked.
bool answeredEarly(const ProgramArguments& early) {
    if (early.help)
        std::fputs(programUsage().toLocal8Bit().constData(), stdout);
    else if (early.version)
        std::printf("vantorix %s\n", programVersion());
    return early.help || early.version;
}

}  // namespace

int main(int argc, char** argv) {
    const ProgramArguments arguments = parseProgramArguments(argumentsOf(argc, argv));
    if (answeredEarly(arguments))
        return 0;
    if (!arguments.unknownOption.isEmpty()) {
        std::fprintf(stderr, "vantorix: unknown option '%s'\n%s",
                     arguments.unknownOption.toLocal8Bit().constData(),
                     programUsage().toLocal8Bit().constData());
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantorix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantorix"));
    // The desktop matches the windows with the menu entry, vantorix.desktop, and its icon.
    QApplication::setDesktopFileName(QStringLiteral("vantorix"));
    QApplication::setWindowIcon(Artwork::programIcon());
    ensureIconTheme();

    auto* splash = new TfrmSplash;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    TfrmMain mainWindow;
    if (!arguments.paths.isEmpty())
        mainWindow.showOpenRequest(openRequestFor(arguments.paths));
    // The splash stays up until its timer has fired once.
    while (splash->isTimerRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    splash->hide();
    mainWindow.showCentred();
    delete splash;
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return QApplication::exec();
}
