/*
 * Shows a local HTML page in a top-level browser window that is a direct child of the caller's
 * widget. showPage first checks that the file can be read. It then reuses the owner's existing
 * HelpWindow or makes one, loads the page by file URL and titles the window from the page.
 */
#include "app/helpwindow.h"

#include <QFile>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(760, 640);
}

bool HelpWindow::showPage(const QString& path, QWidget* owner, QString* reason) {
    QFile page(path);
    // The file is opened only to learn whether it can be read and, if not, why; reason must point
    // to a string.
    if (!page.open(QIODevice::ReadOnly)) {
        *reason = page.errorString();
        return false;
    }
    auto* window = owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new HelpWindow(owner);
    window->m_browser->setSource(QUrl::fromLocalFile(path));
    const QString title = window->m_browser->documentTitle();
    // A page without a title gets "Help" as the window title.
    window->setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
