/*
 * Paints the two item-list row markers into pixmaps sized in device pixels, so each stays sharp at
 * the screen's scale while the painting is done in 16 x 16 or 5 x 5 logical units.
 */
#include "app/markerart.h"

#include <QPainter>

namespace MarkerArt {

QPixmap ringGlyph(qreal devicePixelRatio) {
    QPixmap glyph(QSize(16, 16) * devicePixelRatio);
    glyph.setDevicePixelRatio(devicePixelRatio);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1c, 0x3f, 0x8c), 1.6));
    p.setBrush(QColor(0xf4, 0xf8, 0xff));
    // The 1.2 inset keeps the 1.6-wide outline inside the pixmap: its outer edge reaches from 0.4
    // to 15.6.
    p.drawEllipse(QRectF(1.2, 1.2, 13.6, 13.6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0xb8, 0x3c));
    p.drawEllipse(QRectF(3.6, 4.8, 4.6, 4.6));
    p.setBrush(QColor(0xe0, 0x22, 0x22));
    p.drawEllipse(QRectF(8.0, 6.8, 4.6, 4.6));
    return glyph;
}

QPixmap redSquare(qreal devicePixelRatio) {
    QPixmap square(QSize(5, 5) * devicePixelRatio);
    square.setDevicePixelRatio(devicePixelRatio);
    square.fill(QColor(0xe0, 0x10, 0x10));
    return square;
}

}  // namespace MarkerArt
