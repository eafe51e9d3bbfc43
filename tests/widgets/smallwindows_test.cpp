/*
 * Tests the splash and about windows by finding their named children with child() and driving them
 * through invoked signals or simulated clicks. The splash test fires its timer's timeout by hand
 * instead of waiting for it. The about test swaps the desktop's https handler for a UrlCatcher, so
 * a link click is recorded instead of opening a browser.
 */
#include "widgets/taboutbox.h"
#include "widgets/tfrmsplash.h"

#include "windowtesthelpers.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace WindowTest;

namespace {

TEST(Splash, ItsTimerRunsFromCreationAndStopsItselfAtTheFirstTick) {
    TfrmSplash splash;
    auto* timer = child<QTimer>(&splash, "Timer1");
    EXPECT_TRUE(splash.isTimerRunning());
    EXPECT_EQ(timer->interval(), 2000);
    // Invoking timeout delivers one tick at once, so the test need not wait the 2000 ms interval.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_FALSE(splash.isTimerRunning());
    EXPECT_EQ(child<QLabel>(&splash, "Label4")->text(), QStringLiteral("v. 1.0"));
    EXPECT_EQ(splash.size(), QSize(399, 200));
}

// Receives the addresses the about window asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    // setUrlHandler below calls this slot by the name "open", so renaming it breaks the catch.
    void open(const QUrl& url) { opened << url; }
};

TEST(AboutBox, ShowsTheProgramAndLinksToTheLibrary) {
    TAboutBox about;
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(child<QLabel>(&about, "ProductName")->text(), QStringLiteral("Vantorix"));
    EXPECT_EQ(child<QLabel>(&about, "Version")->text(), QStringLiteral("Version : 1.0"));
    EXPECT_EQ(child<QLabel>(&about, "Licence")->text(), QStringLiteral("GPL-3.0-or-later"));
    auto* link = child<QLabel>(&about, "Label1");
    EXPECT_EQ(link->text(), QStringLiteral("The FREEIMAGE Project"));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(about.cursor().shape(), Qt::ArrowCursor);

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    // The right click comes first; with one URL expected in the end, only the left click may open
    // the link.
    QTest::mouseClick(link, Qt::RightButton);
    QTest::mouseClick(link, Qt::LeftButton);
    // Unset before the asserts, so the handler never outlives catcher, even when ASSERT_EQ returns
    // early.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front().host(), QStringLiteral("freeimage.sourceforge.io"));
}

TEST(AboutBox, CloseClosesIt) {
    TAboutBox about;
    about.show();
    auto* close = child<QPushButton>(&about, "btnClose");
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

}  // namespace

#include "smallwindows_test.moc"
