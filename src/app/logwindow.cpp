/*
 * Shows a text log, read-only, in a top-level window per path, owned by the caller's widget.
 * showLog reads the file, then reuses the owner's direct-child LogWindow for that path or makes
 * one. It replaces that window's text and scrolls to the end, so reopening a log that is already
 * shown refreshes its contents.
 */
#include "app/logwindow.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

LogWindow::LogWindow(const QString& path, QWidget* owner)
    : QWidget(owner, Qt::Window), m_path(path), m_text(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("frmLog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QFileInfo(path).fileName());
    m_text->setObjectName(QStringLiteral("logText"));
    m_text->setReadOnly(true);
    // The text can be selected and copied but not edited.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(760, 480);
}

bool LogWindow::showLog(const QString& path, QWidget* owner, QString* reason) {
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly)) {
        *reason = log.errorString();
        return false;
    }
    LogWindow* window = nullptr;
    // Paths are compared as plain strings, so two spellings of one file give two windows.
    for (LogWindow* shown : owner->findChildren<LogWindow*>(QString(), Qt::FindDirectChildrenOnly))
        if (shown->m_path == path)
            window = shown;
    if (!window)
        window = new LogWindow(path, owner);
    // The logs end their lines with CR LF; the window shows plain lines, the last one at the end.
    QString text = QString::fromLocal8Bit(log.readAll()).remove(u'\r');
    if (text.endsWith(u'\n'))
        text.chop(1);
    window->m_text->setPlainText(text);
    window->m_text->moveCursor(QTextCursor::End);
    window->m_text->ensureCursorVisible();
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
