#pragma once

#include <QDialog>
#include <QUrl>

// The about window: the program's name and version and a link to the image library's home page.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    static QUrl libraryHomePage();

private:
    QWidget* makePanel();
    void Label1Click();
};
