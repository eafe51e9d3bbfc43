#pragma once

#include <QWidget>

class QPlainTextEdit;

// A work log in a plain text window of the program's own, for a desktop that has no program for it:
// read-only, selectable, shown from its end. The window belongs to its owner and goes when closed.
class LogWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the log at path, in the owner's window for that log when it has one already. False, with
    // the system's reason, when the log cannot be read.
    static bool showLog(const QString& path, QWidget* owner, QString* reason);

private:
    LogWindow(const QString& path, QWidget* owner);

    QString m_path;
    QPlainTextEdit* m_text;
};
