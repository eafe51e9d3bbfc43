/*
 * Draws the program's pictures with QPainter, each on a transparent pixmap from canvas that is
 * sized in device pixels but painted in logical units. The splash picture, the program picture and
 * the icon share paintPhotoStack's emblem, placed in a box of their own size, while the library
 * logo and folder picture are drawn separately. The painter is antialiased in every picture.
 */
#include "widgets/artwork.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Artwork {

namespace {

// The backing store is size times ratio in device pixels: 399x200 at ratio 2 gives 798x400.
// Setting the ratio lets painters keep working in logical units. The fill clears contents that a
// new QPixmap leaves undefined.
QPixmap canvas(QSize size, qreal ratio) {
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A small stack of photographs, the program's emblem.
void paintPhotoStack(QPainter& p, const QRectF& box) {
    const QColor frames[] = {QColor(0xf0, 0x8a, 0x00), QColor(0xff, 0xc8, 0x70), Qt::white};
    const qreal w = box.width() * 0.62;
    const qreal h = box.height() * 0.62;
    // The back photo (i=0) sits left and low and turns +9 degrees; the front one (i=2) sits right
    // and high and turns -9 degrees. Only the front photo gets the landscape.
    for (int i = 0; i < 3; ++i) {
        // save and restore stop each photo's translate and rotate from adding up across the loop.
        p.save();
        const QPointF centre =
            box.center() + QPointF((i - 1) * box.width() * 0.09, (1 - i) * box.height() * 0.07);
        p.translate(centre);
        p.rotate((i - 1) * -9.0);
        const QRectF photo(-w / 2, -h / 2, w, h);
        // The outline scales with the box (150 wide gives 1.875) but never drops below 1.
        p.setPen(QPen(QColor(0x15, 0x3e, 0x7c), qMax(1.0, box.width() / 80)));
        p.setBrush(frames[i]);
        p.drawRoundedRect(photo, w * 0.04, w * 0.04);
        if (i == 2) {
            const QRectF inside = photo.adjusted(w * 0.08, h * 0.1, -w * 0.08, -h * 0.1);
            QLinearGradient sky(inside.topLeft(), inside.bottomLeft());
            sky.setColorAt(0, QColor(0x5b, 0x9a, 0xe6));
            sky.setColorAt(1, QColor(0xa6, 0xca, 0xf0));
            p.setPen(Qt::NoPen);
            p.setBrush(sky);
            p.drawRect(inside);
            QPainterPath hills;
            hills.moveTo(inside.bottomLeft());
            hills.lineTo(inside.left() + inside.width() * 0.35, inside.top() + inside.height() * 0.45);
            hills.lineTo(inside.left() + inside.width() * 0.55, inside.top() + inside.height() * 0.7);
            hills.lineTo(inside.left() + inside.width() * 0.75, inside.top() + inside.height() * 0.5);
            hills.lineTo(inside.bottomRight());
            hills.closeSubpath();
            p.setBrush(QColor(0x1f, 0x58, 0xab));
            p.drawPath(hills);
            p.setBrush(QColor(0xff, 0xc8, 0x70));
            // The sun's radius is 12% of the picture's height, and its centre is 2.2 radii from
            // the right edge and 2 from the top.
            const qreal r = inside.height() * 0.12;
            p.drawEllipse(QPointF(inside.right() - 2.2 * r, inside.top() + 2 * r), r, r);
        }
        p.restore();
    }
}

}  // namespace

QColor skyBlue() {
    return QColor(166, 202, 240);
}

// QGuiApplication reports the highest device pixel ratio among the screens.
qreal finestRatio() {
    return qGuiApp->devicePixelRatio();
}

QPixmap splashPicture(qreal ratio) {
    // The size is in logical units, and every coordinate below is in the same units.
    const QSize size(399, 200);
    QPixmap pixmap = canvas(size, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, size.height());
    background.setColorAt(0, QColor(0x5b, 0x9a, 0xe6));
    background.setColorAt(1, QColor(0x15, 0x3e, 0x7c));
    p.fillRect(QRect(QPoint(0, 0), size), background);
    p.setPen(QPen(QColor(0xff, 0xc8, 0x70), 2));
    p.drawLine(QPointF(24, 162), QPointF(375, 162));
    paintPhotoStack(p, QRectF(22, 24, 150, 112));
    QFont title = QGuiApplication::font();
    title.setBold(true);
    title.setPixelSize(46);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(170, 40, 215, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vantorix"));
    QFont subtitle = QGuiApplication::font();
    subtitle.setPixelSize(14);
    p.setFont(subtitle);
    p.setPen(QColor(0xff, 0xc8, 0x70));
    p.drawText(QRectF(172, 96, 215, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Batch image tool"));
    return pixmap;
}

QPixmap programPicture(QSize size, qreal ratio) {
    QPixmap pixmap = canvas(size, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paintPhotoStack(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

void paintProgramIcon(QPainter& p, qreal side) {
    p.setRenderHint(QPainter::Antialiasing);
    // The box is centred, with 3% margins at the sides and 15% above and below. Side 32 gives
    // (0.96, 4.8, 30.08, 22.4).
    paintPhotoStack(p, QRectF(side * 0.03, side * 0.15, side * 0.94, side * 0.7));
}

QIcon programIcon() {
    QIcon icon;
    // Each pixmap is drawn at ratio 1, so it is exactly side pixels square.
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap = canvas(QSize(side, side), 1.0);
        QPainter p(&pixmap);
        paintProgramIcon(p, side);
        // The painter is ended before the pixmap is added, so the icon receives finished pixels.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPixmap libraryLogo(QSize size, qreal ratio) {
    QPixmap pixmap = canvas(size, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel pen on whole pixels inside the pixmap.
    const QRectF rect = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(0x2b, 0x20, 0x14), 1));
    p.setBrush(Qt::white);
    p.drawRect(rect);
    QFont font = QGuiApplication::font();
    font.setBold(true);
    // The text is 60% of the height but at least 7 pixels: height 20 gives 12.
    font.setPixelSize(qMax(7, int(size.height() * 0.6)));
    p.setFont(font);
    // The first word is right-aligned in the left 44%, and the second starts at 45%, so the two
    // meet near the middle with a small gap.
    const QRectF left(rect.left(), rect.top(), rect.width() * 0.44, rect.height());
    p.setPen(QColor(0x1f, 0x58, 0xab));
    p.drawText(left, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Free"));
    p.setPen(QColor(0xd0, 0x5a, 0x00));
    p.drawText(rect.adjusted(rect.width() * 0.45, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Image"));
    return pixmap;
}

QPixmap folderPicture(QSize size, qreal ratio) {
    QPixmap pixmap = canvas(size, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The paths below use a 24-unit grid: a 48-pixel side scales by 2.
    p.scale(size.width() / 24.0, size.height() / 24.0);
    QPainterPath back;
    back.moveTo(2, 20);
    back.lineTo(2, 4.5);
    back.lineTo(9, 4.5);
    back.lineTo(11, 7);
    back.lineTo(22, 7);
    back.lineTo(22, 20);
    back.closeSubpath();
    p.setPen(QPen(QColor(0x9a, 0x62, 0x00), 1.2));
    p.setBrush(QColor(0xf0, 0xb0, 0x30));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(2, 20);
    front.lineTo(4.5, 10);
    front.lineTo(23, 10);
    front.lineTo(21.5, 20);
    front.closeSubpath();
    // The gradient runs from y 10 to 20, the top and bottom of the front flap.
    QLinearGradient shine(0, 10, 0, 20);
    shine.setColorAt(0, QColor(0xff, 0xdc, 0x70));
    shine.setColorAt(1, QColor(0xf5, 0xb8, 0x35));
    p.setBrush(shine);
    p.drawPath(front);
    return pixmap;
}

}  // namespace Artwork
