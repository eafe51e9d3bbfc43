#include "app/shellopen.h"

#include <QDesktopServices>

namespace {
bool testMode = false;
QList<QUrl> opened;
}  // namespace

void ShellOpen::open(const QUrl& url) {
    if (testMode) {
        opened << url;
        return;
    }
    // The result is not checked: the desktop tells the user itself when it cannot open something.
    QDesktopServices::openUrl(url);
}

void ShellOpen::openPath(const QString& path) {
    open(QUrl::fromLocalFile(path));
}

void ShellOpen::setTestMode(bool on) {
    testMode = on;
}

QList<QUrl> ShellOpen::takeOpened() {
    return std::exchange(opened, {});
}
