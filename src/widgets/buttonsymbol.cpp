/*
 * Draws the button symbols as line art on a 24 x 24 grid. paintButtonSymbol saves the painter,
 * maps box onto the grid, sets a round-capped, round-joined 1.9-unit pen with no fill, lets draw
 * pick the figure, then restores the caller's pen, brush and transform. Since the pen width is in
 * grid units it thins with the box: about 0.95 pixels in a 12-pixel box.
 */
#include "widgets/buttonsymbol.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace {

using Points = std::initializer_list<QPointF>;

// Joins the points into one open path, so the corners get the pen's round joins. The first point
// only moves the pen.
void polyline(QPainter& p, Points points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    p.drawPath(path);
}

void arrowHead(QPainter& p, QPointF tip, QPointF direction) {
    // The barbs run 4 units back along the shaft and 4 units to either side, giving a right-angled
    // head. For direction (1, 0) they end at tip + (-4, 4) and tip + (-4, -4).
    const QPointF d = direction / std::hypot(direction.x(), direction.y()) * 4.0;
    const QPointF n(-d.y(), d.x());
    polyline(p, {tip - d + n, tip, tip - d - n});
}

void arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    arrowHead(p, to, to - from);
}

// A check mark around at. Scale 0.75 fits the check-list boxes, and 2.0 fills the Ok symbol.
void tick(QPainter& p, QPointF at, double scale) {
    polyline(p,
             {at + QPointF(-3, 0) * scale, at + QPointF(-1, 2.2) * scale, at + QPointF(3.2, -2.6) * scale});
}

void cross(QPainter& p, QPointF at, double r) {
    p.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
    p.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
}

// Three rows 6.5 units apart starting at y 3.5, each a 5-unit box with a line to its right, so the
// last box ends at 21.5. ticked chooses which boxes get a small check.
void checkRows(QPainter& p, std::array<bool, 3> ticked) {
    for (int row = 0; row < 3; ++row) {
        const double y = 3.5 + row * 6.5;
        p.drawRoundedRect(QRectF(3, y, 5, 5), 1, 1);
        p.drawLine(QPointF(11, y + 2.5), QPointF(21, y + 2.5));
        if (ticked[row])
            tick(p, QPointF(5.6, y + 2.4), 0.75);
    }
}

// A closed outline with a tab on the upper left, shared by the open and create folder symbols.
QPainterPath folderPath() {
    QPainterPath path;
    path.moveTo(3, 19);
    path.lineTo(3, 5.5);
    path.lineTo(9, 5.5);
    path.lineTo(11, 8);
    path.lineTo(21, 8);
    path.lineTo(21, 19);
    path.closeSubpath();
    return path;
}

// A zigzag line along the bottom and a small circle near the top-right corner, both placed from
// frame's edges so they keep their layout in any frame size.
void pictureFrame(QPainter& p, const QRectF& frame) {
    p.drawRoundedRect(frame, 1.5, 1.5);
    const double l = frame.left();
    const double b = frame.bottom();
    polyline(p, {{l + 2, b - 2}, {l + 6, b - 7}, {l + 9, b - 4}, {l + 11, b - 6}, {l + 15, b - 2}});
    p.drawEllipse(QPointF(frame.right() - 4, frame.top() + 3.5), 1.3, 1.3);
}

// Two facing halves; shift moves each one outward, so 1.5 opens the gap 3 units wider for the
// disconnected symbol.
void plug(QPainter& p, double shift) {
    p.drawRoundedRect(QRectF(2 - shift, 8, 7, 8), 1.5, 1.5);
    p.drawLine(QPointF(9 - shift, 10), QPointF(12 - shift, 10));
    p.drawLine(QPointF(9 - shift, 14), QPointF(12 - shift, 14));
    p.drawRoundedRect(QRectF(15 + shift, 7, 7, 10), 1.5, 1.5);
}

void help(QPainter& p) {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    QPainterPath path;
    path.moveTo(9, 9.5);
    path.cubicTo(9, 5.5, 15, 5.5, 15, 9.5);
    path.cubicTo(15, 11.5, 12, 11.5, 12, 14);
    p.drawPath(path);
    p.drawPoint(QPointF(12, 17.3));
}

// Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The arc starts at
// 100 degrees and runs 290 around, and the head sits at its starting end, about (10.6, 4.1) on the
// 8-unit circle.
void reset(QPainter& p) {
    const QRectF circle(4, 4, 16, 16);
    p.drawArc(circle, 100 * 16, 290 * 16);
    arrowHead(p, QPointF(10.5, 4.2), QPointF(1, 0.6));
}

void draw(QPainter& p, ButtonSymbol symbol) {
    switch (symbol) {
        case ButtonSymbol::None:
            break;
        case ButtonSymbol::CheckAll:
            checkRows(p, {true, true, true});
            break;
        case ButtonSymbol::UncheckAll:
            checkRows(p, {false, false, false});
            break;
        case ButtonSymbol::SwitchSelected:
            checkRows(p, {true, false, true});
            break;
        case ButtonSymbol::Convert:
            pictureFrame(p, QRectF(3, 3, 18, 13));
            arrow(p, QPointF(5, 20.5), QPointF(19, 20.5));
            break;
        case ButtonSymbol::Print:
            p.drawRect(QRectF(7, 3, 10, 5));
            p.drawRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
            p.drawRect(QRectF(7, 14, 10, 7));
            break;
        case ButtonSymbol::About:
            p.drawEllipse(QPointF(12, 12), 9, 9);
            p.drawPoint(QPointF(12, 7.5));
            p.drawLine(QPointF(12, 11), QPointF(12, 17));
            break;
        case ButtonSymbol::Exit:
            polyline(p, {{13, 7}, {13, 3}, {4, 3}, {4, 21}, {13, 21}, {13, 17}});
            arrow(p, QPointF(9, 12), QPointF(21, 12));
            break;
        case ButtonSymbol::Help:
            help(p);
            break;
        case ButtonSymbol::OpenFolder:
            p.drawPath(folderPath());
            break;
        case ButtonSymbol::CreateFolder:
            p.drawPath(folderPath());
            p.drawLine(QPointF(12, 10.5), QPointF(12, 16.5));
            p.drawLine(QPointF(9, 13.5), QPointF(15, 13.5));
            break;
        case ButtonSymbol::DownloadSettings:
            arrow(p, QPointF(12, 3), QPointF(12, 15));
            polyline(p, {{4, 15}, {4, 20}, {20, 20}, {20, 15}});
            break;
        case ButtonSymbol::UploadSettings:
            arrow(p, QPointF(12, 16), QPointF(12, 3.5));
            polyline(p, {{4, 15}, {4, 20}, {20, 20}, {20, 15}});
            break;
        case ButtonSymbol::ResetSettings:
            reset(p);
            break;
        case ButtonSymbol::Connect:
            plug(p, 0);
            break;
        case ButtonSymbol::Disconnect:
            plug(p, 1.5);
            cross(p, QPointF(13.5, 20), 1.8);
            break;
        case ButtonSymbol::Ok:
            tick(p, QPointF(12, 12), 2.0);
            break;
        case ButtonSymbol::Cancel:
            cross(p, QPointF(12, 12), 6);
            break;
        case ButtonSymbol::Image:
            pictureFrame(p, QRectF(3, 5, 18, 14));
            break;
        case ButtonSymbol::Sound:
            // The last point repeats the first to close the speaker outline. The two arcs, each
            // spanning 60 degrees either side of horizontal, are its waves.
            polyline(p, {{3, 9}, {7, 9}, {12, 4.5}, {12, 19.5}, {7, 15}, {3, 15}, {3, 9}});
            p.drawArc(QRectF(11, 8, 6, 8), -60 * 16, 120 * 16);
            p.drawArc(QRectF(11, 5, 10, 14), -60 * 16, 120 * 16);
            break;
    }
}

}  // namespace

void paintButtonSymbol(QPainter& painter, ButtonSymbol symbol, const QRectF& box, const QColor& ink) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setPen(QPen(ink, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter, symbol);
    painter.restore();
}
