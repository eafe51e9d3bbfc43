#include "app/shellopen.h"

#include "widgets/messagebox.h"

#include <QDesktopServices>

namespace {
bool testMode = false;
bool testRefusal = false;
QList<QUrl> opened;
}  // namespace

// Once an opener has started, a file type it knows no program for is its own to report.
bool ShellOpen::open(const QUrl& url) {
    if (!testMode)
        return QDesktopServices::openUrl(url);
    if (testRefusal)
        return false;
    opened << url;
    return true;
}

bool ShellOpen::openPath(const QString& path) {
    return open(QUrl::fromLocalFile(path));
}

void ShellOpen::openPathOrSay(const QString& path, QWidget* parent) {
    if (!openPath(path))
        MessageBox::error(parent, QStringLiteral("No program could be started to open \"%1\".").arg(path));
}

void ShellOpen::setTestMode(bool on) {
    testMode = on;
    testRefusal = false;
}

void ShellOpen::setTestRefusal(bool refuse) {
    testRefusal = refuse;
}

QList<QUrl> ShellOpen::takeOpened() {
    return std::exchange(opened, {});
}
