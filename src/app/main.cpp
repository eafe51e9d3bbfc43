// Vantorix: the splash, then the main window until it is closed.
#include "app/tfrmmain.h"
#include "widgets/artwork.h"
#include "widgets/tfrmsplash.h"

#include <QApplication>
#include <QIcon>

namespace {

// Without a desktop theme the file pictures come from the Adwaita theme.
void ensureIconTheme() {
    const QString theme = QIcon::themeName();
    if (!theme.isEmpty() && theme != QStringLiteral("hicolor"))
        return;
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

}  // namespace

int main(int argc, char** argv) {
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
    // The splash stays up until its timer has fired once.
    while (splash->isTimerRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    splash->hide();
    mainWindow.showCentred();
    delete splash;
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return QApplication::exec();
}
