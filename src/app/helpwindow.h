#pragma once

#include <QWidget>

class QTextBrowser;

// The help page in a window of the program's own, for a desktop that cannot open it. Links within
// the page and to files beside it are followed in the window, others handed to the desktop. The
// window belongs to its owner and goes when closed.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the page at path, in the owner's help window when it has one already. False, with the
    // system's reason, when the page cannot be read.
    static bool showPage(const QString& path, QWidget* owner, QString* reason);

private:
    explicit HelpWindow(QWidget* owner);

    QTextBrowser* m_browser;
};
