/*
 * Opens addresses through the desktop, either directly by QDesktopServices or by starting xdg-open
 * as a child process. It decides on failure from how that process ends. The failure handler runs
 * at once in the first case, and later from the process signals in the second. A test mode kept in
 * file-level state replaces the desktop with a recorded list or a refusal.
 */
#include "app/shellopen.h"

#include "app/logwindow.h"
#include "widgets/messagebox.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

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

void ShellOpen::openPathOrSay(const QString& path, QWidget* owner) {
    openOrElse(QUrl::fromLocalFile(path), owner, [path, owner] {
        MessageBox::error(owner, QStringLiteral("The desktop has no program to open \"%1\".").arg(path));
    });
}

void ShellOpen::openLog(const QString& path, QWidget* owner) {
    openOrElse(QUrl::fromLocalFile(path), owner, [path, owner] {
        QString reason;
        if (!LogWindow::showLog(path, owner, &reason))
            MessageBox::error(owner, QStringLiteral("The log \"%1\" cannot be shown. %2").arg(path, reason));
    });
}

void ShellOpen::openOrElse(const QUrl& url, QObject* context, const std::function<void()>& whenNotOpened) {
    // Test mode skips the search, so the call goes through open and its record.
    const QString opener = testMode ? QString() : QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!open(url))
            whenNotOpened();
        return;
    }
    // Parented to context and connected with it as receiver, so the process and its handlers go
    // away with context.
    auto* process = new QProcess(context);
    process->setObjectName(QStringLiteral("shellOpener"));
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, context,
                     [process, whenNotOpened](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // A crash or a nonzero exit both count as not opened.
                         if (status != QProcess::NormalExit || exitCode != 0)
                             whenNotOpened();
                     });
    QObject::connect(process, &QProcess::errorOccurred, context,
                     [process, whenNotOpened](QProcess::ProcessError error) {
                         // A crash is followed by finished, which handles it, so reacting here to
                         // anything but a failed start would run whenNotOpened twice.
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         whenNotOpened();
                     });
    process->start(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString()});
}

void ShellOpen::setTestMode(bool on) {
    testMode = on;
    testRefusal = false;
}

void ShellOpen::setTestRefusal(bool refuse) {
    testRefusal = refuse;
}

QList<QUrl> ShellOpen::takeOpened() {
    // Hands over the recorded addresses and leaves the record empty.
    return std::exchange(opened, {});
}
