/*
 * Tests TPicButton by giving it solid-coloured pictures and reading back the colour painted at a
 * point, so each check tells which picture is on screen. The fixture puts the button in a shown
 * window, finds its innerPicture child, which takes the mouse events, counts clicked signals and
 * parks the real pointer outside. Enter and leave arrive as sent events, while releases also move
 * the real pointer, because the release picture follows the pointer's position. Later tests cover
 * disabling, refresh, empty pictures, placement flags, transparency and the published property
 * list.
 */
#include "widgets/tpicbutton.h"

#include "windowtesthelpers.h"

#include <QEnterEvent>
#include <QMetaProperty>

#include <gtest/gtest.h>

using namespace WindowTest;

namespace {

// Four distinct colours, one per picture, so a sampled pixel names the picture being painted.
const QColor normal(0, 0, 200);
const QColor hover(255, 140, 0);
const QColor keyDown(0, 0, 100);
const QColor disabled(128, 128, 128);

class PicButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        button = new TPicButton(&window);
        button->resize(40, 30);
        // Each picture is 40x30, the button's size, so the sample point (20, 15) always lies
        // inside it.
        button->setPic(solid(normal));
        button->setHoverPic(solid(hover));
        button->setKeyDownPic(solid(keyDown));
        button->setDisabledImage(solid(disabled));
        window.show();
        picture = button->findChild<QWidget*>(QStringLiteral("innerPicture"));
        QObject::connect(button, &TPicButton::clicked, button, [this] { ++clicks; });
        // Parking the pointer at (-20, -20) means hover only comes from enter(), never from a
        // pointer that was left over the button.
        movePointerTo(button, QPoint(-20, -20));
    }

    QColor shown() { return colorAt(button, QPoint(20, 15)); }
    void enter() {
        QEnterEvent event(QPointF(20, 15), QPointF(20, 15), button->mapToGlobal(QPointF(20, 15)));
        QApplication::sendEvent(button, &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(button, &event);
    }
    // A release whose pointer, at the time of the release, is at point.
    void releaseAt(Qt::MouseButton mouseButton, QPoint point) {
        // The pointer moves first because the button picks its picture from where the pointer is,
        // not from the event's position.
        movePointerTo(picture, point);
        QTest::mouseRelease(picture, mouseButton, {}, point);
    }

    QWidget window;
    TPicButton* button = nullptr;
    QWidget* picture = nullptr;
    int clicks = 0;
};

TEST_F(PicButtonTest, FollowsTheMouseThroughItsPictures) {
    EXPECT_EQ(shown(), normal);
    enter();
    EXPECT_EQ(shown(), hover);
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(shown(), keyDown);
    releaseAt(Qt::LeftButton, QPoint(10, 10));
    EXPECT_EQ(shown(), hover);
    EXPECT_EQ(clicks, 1);
    leave();
    EXPECT_EQ(shown(), normal);
}

TEST_F(PicButtonTest, ReleaseOnTheLeftOrTopEdgeClicksButShowsTheNormalPicture) {
    // Both points lie on the edge, at x 0 or y 0; each release still clicks, so clicks reaches 2,
    // yet leaves the normal picture instead of hover.
    for (QPoint edge : {QPoint(0, 12), QPoint(12, 0)}) {
        enter();
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
        releaseAt(Qt::LeftButton, edge);
        EXPECT_EQ(shown(), normal) << edge.x() << "," << edge.y();
    }
    EXPECT_EQ(clicks, 2);
}

TEST_F(PicButtonTest, ReleaseOutsideShowsTheNormalPictureWithoutAClick) {
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
    // At x 40, one past the last column of a 40-pixel width, the release is just outside, so no
    // click follows.
    releaseAt(Qt::LeftButton, QPoint(40, 12));
    EXPECT_EQ(shown(), normal);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PicButtonTest, PicksTheReleasePictureByWhereThePointerIsNotByTheEvent) {
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
    // The pointer goes far away while the event still says (10, 10): the click follows the event,
    // the picture follows the pointer.
    movePointerTo(picture, QPoint(100, 100));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shown(), normal);
}

TEST_F(PicButtonTest, OtherMouseButtonsShowThePressedPictureButNeverClick) {
    for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(picture, other, {}, QPoint(10, 10));
        EXPECT_EQ(shown(), keyDown);
        releaseAt(other, QPoint(10, 10));
        EXPECT_EQ(shown(), hover);
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(PicButtonTest, ReportsTheClickWhileThePressedPictureIsStillShown) {
    QColor duringClick;
    // Connected after the fixture's counter, this samples the screen at the moment clicked is
    // emitted, before the release picture is drawn.
    QObject::connect(button, &TPicButton::clicked, button, [&] { duringClick = shown(); });
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
    releaseAt(Qt::LeftButton, QPoint(10, 10));
    EXPECT_EQ(duringClick, keyDown);
    EXPECT_EQ(shown(), hover);
}

TEST_F(PicButtonTest, DoubleClickReportsOneClick) {
    movePointerTo(picture, QPoint(10, 10));
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(10, 10));
    // After one full click, the double-click event leaves the button pressed, and its release must
    // not add a second click.
    QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(shown(), keyDown);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shown(), hover);
}

TEST_F(PicButtonTest, DisabledShowsItsPictureWhateverTheMouseDoes) {
    button->setEnabled(false);
    EXPECT_EQ(shown(), disabled);
    enter();
    EXPECT_EQ(shown(), disabled);
    leave();
    EXPECT_EQ(shown(), disabled);
    // mouseClick with no position clicks the centre; disabled, it must not emit clicked.
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    button->setEnabled(true);
    EXPECT_EQ(shown(), normal);
}

TEST_F(PicButtonTest, DisablingTheParentDisablesThePicture) {
    window.setEnabled(false);
    EXPECT_EQ(shown(), disabled);
}

TEST_F(PicButtonTest, RefreshWhileHoveredReturnsToRestUntilTheMouseComesBack) {
    enter();
    // refresh() drops hover although the pointer has not left; only a new enter brings it back,
    // and hiding then showing resets it the same way.
    button->refresh();
    EXPECT_EQ(shown(), normal);
    leave();
    enter();
    EXPECT_EQ(shown(), hover);
    button->hide();
    button->show();
    EXPECT_EQ(shown(), normal);
}

TEST_F(PicButtonTest, AnEmptyPictureShowsNothing) {
    // An empty hover pixmap is painted as nothing, with no fallback to the normal picture.
    button->setHoverPic(QPixmap());
    enter();
    const QColor empty = shown();
    EXPECT_NE(empty, hover);
    EXPECT_NE(empty, normal);
}

TEST_F(PicButtonTest, CaptionChangesNothingOnScreen) {
    const QImage before = button->grab().toImage();
    button->setCaption(QStringLiteral("Convert"));
    EXPECT_EQ(button->caption(), QStringLiteral("Convert"));
    EXPECT_EQ(button->grab().toImage(), before);
}

TEST_F(PicButtonTest, PlacesThePictureByItsFlags) {
    // A 20x10 picture in a 50x50 button: by default it covers (2, 2) at the top left but not the
    // centre (25, 25); Center moves it onto the centre, and Stretch fills the button out to (48,
    // 48).
    button->resize(50, 50);
    button->setPic(solid(normal, QSize(20, 10)));
    EXPECT_EQ(colorAt(button, QPoint(2, 2)), normal);
    EXPECT_NE(colorAt(button, QPoint(25, 25)), normal);
    button->setCenter(true);
    EXPECT_NE(colorAt(button, QPoint(2, 2)), normal);
    EXPECT_EQ(colorAt(button, QPoint(25, 25)), normal);
    button->setStretch(true);
    EXPECT_EQ(colorAt(button, QPoint(2, 2)), normal);
    EXPECT_EQ(colorAt(button, QPoint(48, 48)), normal);
}

TEST_F(PicButtonTest, TransparentLeavesOutTheBottomLeftColour) {
    // Rows 20 to 29 are red, making the bottom-left pixel red; with Transparent on, red drops out
    // while the normal top stays.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(normal);
    for (int y = 20; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, y, Qt::red);
    button->setPic(QPixmap::fromImage(image));
    EXPECT_EQ(colorAt(button, QPoint(5, 25)), QColor(Qt::red));
    button->setTransparent(true);
    EXPECT_NE(colorAt(button, QPoint(5, 25)), QColor(Qt::red));
    EXPECT_EQ(colorAt(button, QPoint(5, 5)), normal);
}

TEST(PicButton, PublishesItsPropertiesInOrderWithTheirDefaults) {
    TPicButton button;
    const QMetaObject* meta = button.metaObject();
    QStringList names;
    // Starting at propertyOffset skips inherited properties, leaving only TPicButton's own, in
    // declaration order.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names << QString::fromLatin1(meta->property(i).name());
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral(
                  "Center Proportional Strech Transparent Pic HoverPic KeyDownPic DisabledImage Caption"));
    for (const char* flag : {"Center", "Proportional", "Strech", "Transparent"})
        EXPECT_FALSE(button.property(flag).toBool()) << flag;
    // A default-built button is 50x50 with no picture set.
    EXPECT_EQ(button.size(), QSize(50, 50));
    EXPECT_TRUE(button.pic().isNull());
}

}  // namespace
