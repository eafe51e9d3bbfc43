#include <QLocale>

#include <gtest/gtest.h>

// Engine tests run without a display; tests that paint (on a QPrinter, say) but show no window get a
// QGuiApplication, offscreen also when the build lists their cases. All run in a fixed locale, so dates
// and numbers do not depend on the machine.
#ifdef VANTORIX_GUI_TESTS
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
