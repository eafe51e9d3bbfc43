/*
 * Checks how TItemView paints, by grabbing its viewport and counting pixels of a colour. One test
 * gives the view a top decoration and a bottom decoration and checks that the bottom one is drawn
 * only when both fit. The Markers fixture holds a model with one marked and one unmarked folder
 * row. It checks the marker drawn in report and icon styles, and where markerRect places it in
 * icon and list styles.
 */
#include "app/itemlistmodel.h"
#include "app/shellicons.h"
#include "app/titemview.h"

#include <QApplication>
#include <QImage>

#include <gmock/gmock.h>

namespace {

QImage solid(QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Handles pending events first, so the grab shows the latest layout and paint.
QImage shown(TItemView& view) {
    QApplication::processEvents();
    return view.viewport()->grab().toImage();
}

// Bounds are inclusive: QRect's right() and bottom() are its last pixels.
int pixelsOf(const QImage& image, const QRect& area, QColor colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

TEST(ItemView, DrawsTheBottomDecorationOnlyWhereBothFit) {
    TItemView view;
    // A 60x40 blue top decoration and a 50x50 green bottom decoration.
    view.setDecorations(solid(Qt::blue, {60, 40}), solid(Qt::green, {50, 50}));
    view.resize(200, 200);
    view.show();
    QImage image = shown(view);
    const QPoint corner(view.viewport()->width() - 1, view.viewport()->height() - 1);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(corner), QColor(Qt::green));
    // 50 pixels left of the corner is just past the 50-wide green image, so the background shows.
    EXPECT_EQ(image.pixelColor(corner - QPoint(50, 0)), QColor(Qt::white));
    view.resize(200, 90);  // 40 + 50 no longer fit
    image = shown(view);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(pixelsOf(image, image.rect(), Qt::green), 0);
}

class Markers : public ::testing::Test {
protected:
    void SetUp() override {
        ItemData marked;
        marked.Name = "marked";
        marked.IsFile = false;
        marked.Marked = true;
        ItemData plain = marked;
        plain.Name = "plain";
        plain.Marked = false;
        model.append({marked, plain});
        view.setModel(&model);
        view.resize(300, 200);
        view.show();
    }
    ShellIcons icons;
    ItemListModel model{&icons, nullptr};
    TItemView view;
};

TEST_F(Markers, SmallViewsShowARedSquareOnlyOnMarkedRows) {
    view.setViewStyle(TItemView::ReportStyle);
    const QImage image = shown(view);
    const QColor red(0xe0, 0x10, 0x10);
    // 25 red pixels, a 5x5 square, on the marked row and none on the plain one.
    EXPECT_EQ(pixelsOf(image, view.visualRect(model.index(0)), red), 25);
    EXPECT_EQ(pixelsOf(image, view.visualRect(model.index(1)), red), 0);
}

TEST_F(Markers, TheIconViewShowsTheRingOverTheIconCorner) {
    view.setViewStyle(TItemView::IconStyle);
    // In icon style a 32x32 icon at (10,20) gets a 16x16 marker at its lower-left corner: 20 + 32
    // - 16 = 36.
    EXPECT_EQ(view.markerRect(QRect(10, 20, 32, 32)), QRect(10, 36, 16, 16));
    const QImage image = shown(view);
    const QColor ring(0x2e, 0xb8, 0x3c);  // the green dot
    auto greenish = [&](const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Counted by a range of colour rather than the exact ring colour.
                count += c.green() > 150 && c.red() < 100 && c.blue() < 100 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(greenish(view.visualRect(model.index(0))), 4);
    EXPECT_EQ(greenish(view.visualRect(model.index(1))), 0);
    view.setViewStyle(TItemView::ListStyle);
    // In list style a 16x16 icon gets a 5x5 marker at its lower left: 20 + 16 - 5 = 31.
    EXPECT_EQ(view.markerRect(QRect(10, 20, 16, 16)), QRect(10, 31, 5, 5));
}

}  // namespace
