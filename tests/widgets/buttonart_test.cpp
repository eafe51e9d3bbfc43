/*
 * Checks the pictures made by renderButtonPictures, renderButtonPicture and dressButton by
 * sampling pixels. bodyColour averages the middle row without its outermost columns. hasInk looks
 * for a pixel within 40 of the ink in each channel. The tests check each look's body hue, the
 * hover picture's dark lettering in place of white, pixel sizes at two densities, and that no
 * caption reaches the border columns.
 */
#include "widgets/buttonart.h"
#include "widgets/tpicbutton.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The average colour of the picture's middle band, where the body shows around the lettering.
QColor bodyColour(const QPixmap& picture) {
    const QImage image = picture.toImage();
    // Only the single row at half the height is sampled, without the first and last column; an
    // 80-pixel-wide picture gives 78 samples.
    long r = 0, g = 0, b = 0, n = 0;
    for (int x = 1; x < image.width() - 1; ++x) {
        const QColor c = image.pixelColor(x, image.height() / 2);
        r += c.red();
        g += c.green();
        b += c.blue();
        ++n;
    }
    return QColor(int(r / n), int(g / n), int(b / n));
}

bool isInk(const QColor& c, const QColor& ink) {
    return std::abs(c.red() - ink.red()) < 40 && std::abs(c.green() - ink.green()) < 40 &&
           std::abs(c.blue() - ink.blue()) < 40;
}

// True when some pixel has the ink colour; with edges, only columns and rows next to the border count.
bool hasInk(const QPixmap& picture, const QColor& ink, bool edgesOnly = false) {
    const QImage image = picture.toImage();
    // The margin scales with the device pixel ratio. At 2.0 the outer 4 pixels are skipped, and
    // with edgesOnly just columns 4 to 7 and their mirror on the right are searched; rows are not
    // narrowed.
    const int margin = int(2 * picture.devicePixelRatio());
    for (int y = margin; y < image.height() - margin; ++y)
        for (int x = margin; x < image.width() - margin; ++x) {
            const bool edge = x < 2 * margin || x >= image.width() - 2 * margin;
            if ((edge || !edgesOnly) && isInk(image.pixelColor(x, y), ink))
                return true;
        }
    return false;
}

TEST(ButtonArt, FollowsTheProgramsColourScheme) {
    const ButtonPictures p =
        renderButtonPictures(QStringLiteral("Cancel"), ButtonSymbol::None, {80, 20}, 1.0);
    const QColor normal = bodyColour(p.pic);
    // Normal and pressed bodies must be clearly blue, more than 60 above red, while hover turns
    // the other way, red above blue.
    EXPECT_GT(normal.blue(), normal.red() + 60);
    EXPECT_TRUE(hasInk(p.pic, Qt::white));
    const QColor hover = bodyColour(p.hoverPic);
    EXPECT_GT(hover.red(), hover.blue() + 60);
    EXPECT_TRUE(hasInk(p.hoverPic, QColor(0x2b, 0x20, 0x14)));
    EXPECT_FALSE(hasInk(p.hoverPic, Qt::white));
    const QColor pressed = bodyColour(p.keyDownPic);
    EXPECT_GT(pressed.blue(), pressed.red() + 60);
    EXPECT_NE(p.keyDownPic.toImage(), p.pic.toImage());
    const QColor grey = bodyColour(p.disabledImage);
    // The disabled body counts as grey when its average red stays within 12 of both blue and
    // green.
    EXPECT_LT(std::abs(grey.red() - grey.blue()), 12);
    EXPECT_LT(std::abs(grey.red() - grey.green()), 12);
}

TEST(ButtonArt, DrawsAtTheScreensPixelDensity) {
    const QPixmap sharp =
        renderButtonPicture(QStringLiteral("Ok"), ButtonSymbol::None, {80, 20}, ButtonLook::Normal, 2.0);
    // At ratio 2.0 the pixmap holds twice the pixels each way, while its device-independent size
    // stays the requested 80 x 20.
    EXPECT_EQ(sharp.size(), QSize(160, 40));
    EXPECT_EQ(sharp.deviceIndependentSize().toSize(), QSize(80, 20));
}

TEST(ButtonArt, EveryCaptionOfTheProgramFitsItsButton) {
    struct Button {
        const char* caption;
        ButtonSymbol symbol;
        QSize size;
    };
    const Button buttons[] = {
        {"Check all", ButtonSymbol::CheckAll, {61, 56}},
        {"Uncheck all", ButtonSymbol::UncheckAll, {61, 56}},
        {"Switch selected", ButtonSymbol::SwitchSelected, {61, 56}},
        {"Convert", ButtonSymbol::Convert, {61, 56}},
        {"About us", ButtonSymbol::About, {61, 56}},
        {"Open folder", ButtonSymbol::None, {100, 20}},
        {"Download settings", ButtonSymbol::None, {115, 20}},
        {"Reset settings", ButtonSymbol::ResetSettings, {300, 38}},
        {"Disconnect", ButtonSymbol::Disconnect, {90, 22}},
        {"Create folder", ButtonSymbol::None, {80, 20}},
    };
    for (const Button& b : buttons) {
        // Each caption is tried at both ratios because hasInk's margin and edge band grow with the
        // ratio.
        for (qreal ratio : {1.0, 2.0}) {
            const QPixmap pic = renderButtonPicture(QString::fromLatin1(b.caption), b.symbol, b.size,
                                                    ButtonLook::Normal, ratio);
            EXPECT_TRUE(hasInk(pic, Qt::white)) << b.caption;
            EXPECT_FALSE(hasInk(pic, Qt::white, true)) << b.caption << " touches the border at " << ratio;
        }
    }
}

TEST(ButtonArt, DressingGivesAButtonItsCaptionAndFourPicturesAtItsSize) {
    TPicButton button;
    button.resize(61, 56);
    dressButton(&button, QStringLiteral("Print"), ButtonSymbol::Print);
    EXPECT_EQ(button.caption(), QStringLiteral("Print"));
    for (const QPixmap& p : {button.pic(), button.hoverPic(), button.keyDownPic(), button.disabledImage()})
        EXPECT_EQ(p.deviceIndependentSize().toSize(), QSize(61, 56));
}

}  // namespace
