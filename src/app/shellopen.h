#pragma once

#include <QList>
#include <QUrl>

// Hands a file, folder or address to the desktop, which opens it with the program it associates.
// In test mode nothing is opened: the addresses are recorded for the test to read.
class ShellOpen {
public:
    static void open(const QUrl& url);
    static void openPath(const QString& path);

    static void setTestMode(bool on);
    static QList<QUrl> takeOpened();
};
