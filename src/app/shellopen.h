#pragma once

#include <QList>
#include <QUrl>

#include <functional>

class QObject;
class QWidget;

// Hands a file, folder or address to the desktop, which opens it with the program it associates.
// In test mode nothing is opened: the addresses are recorded for the test to read.
class ShellOpen {
public:
    // False when the desktop has no way to open it (no opener program installed or startable).
    static bool open(const QUrl& url);
    static bool openPath(const QString& path);
    // Opens path, or, once the desktop has failed to, tells the user in a box naming it that the
    // desktop has no program for it. The opener belongs to owner.
    static void openPathOrSay(const QString& path, QWidget* owner);
    // Opens a work log, or, once the desktop has failed to, shows it in the program's own window.
    static void openLog(const QString& path, QWidget* owner);
    // Hands url to xdg-open, without waiting for it, and runs whenNotOpened once it has failed: it did
    // not start, or ended with an error such as finding no browser. Without xdg-open the desktop
    // services decide at once. The opener belongs to context and is stopped when context goes.
    static void openOrElse(const QUrl& url, QObject* context, const std::function<void()>& whenNotOpened);

    // Entering test mode, either way, makes the desktop accept again.
    static void setTestMode(bool on);
    // In test mode: the desktop refuses to open anything, as one without an opener would.
    static void setTestRefusal(bool refuse);
    static QList<QUrl> takeOpened();
};
