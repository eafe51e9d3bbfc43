#include "widgets/messagebox.h"
#include "widgets/modalrunner.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <gtest/gtest.h>

// Window tests run offscreen (also when the build lists their cases), with an icon theme, a fixed
// locale, and message boxes and dialogs that answer without a modal loop.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    MessageBox::setTestMode(true);
    ModalRunner::setTestMode(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
