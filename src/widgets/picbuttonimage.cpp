/*
 * Paints a picture button's current picture and turns mouse input into pressed, released and
 * clicked signals. The given picture is kept unchanged. A drawn copy, masked while transparency is
 * on, is rebuilt whenever the picture or the flag changes, and paintEvent places that copy with
 * placePicture.
 */
#include "widgets/picbuttonimage.h"

#include "widgets/picbuttonrules.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

PicButtonImage::PicButtonImage(QWidget* parent) : QWidget(parent) {}

void PicButtonImage::setPicture(const QPixmap& picture) {
    m_picture = picture;
    prepareDrawn();
}

void PicButtonImage::setPlacement(const PicPlacement& placement) {
    m_placement = placement;
    update();
}

void PicButtonImage::setTransparent(bool on) {
    m_transparent = on;
    prepareDrawn();
}

void PicButtonImage::prepareDrawn() {
    m_drawn = m_picture;
    if (m_transparent && !m_drawn.isNull()) {
        const QImage image = m_drawn.toImage();
        // The key is the bottom-left device pixel. MaskInColor hides every pixel of exactly that
        // colour.
        const QColor key = image.pixelColor(0, image.height() - 1);
        m_drawn.setMask(m_drawn.createMaskFromColor(key, Qt::MaskInColor));
    }
    update();
}

void PicButtonImage::paintEvent(QPaintEvent*) {
    if (m_drawn.isNull())
        return;
    // Placement works in logical pixels, so a picture rendered at ratio 2 is placed at half its
    // pixel size. Smoothing is used only when the target scales the picture.
    const QSize logical = m_drawn.deviceIndependentSize().toSize();
    const QRect target = placePicture(logical, size(), m_placement);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != logical);
    painter.drawPixmap(target, m_drawn);
}

void PicButtonImage::mousePressEvent(QMouseEvent* event) {
    // Every button sends pressed, but only the left one arms a click.
    m_clickArmed = event->button() == Qt::LeftButton;
    Q_EMIT pressed();
}

// The second press of a double click shows the pressed picture but arms no second click.
void PicButtonImage::mouseDoubleClickEvent(QMouseEvent*) {
    m_clickArmed = false;
    Q_EMIT pressed();
}

void PicButtonImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_clickArmed && event->button() == Qt::LeftButton &&
                       PicButtonRules::releaseClicks(size(), event->position().toPoint());
    m_clickArmed = false;
    // The click's action may run a modal window and may even delete this button.
    QPointer<PicButtonImage> alive(this);
    if (click)
        Q_EMIT clicked();
    if (alive)
        Q_EMIT released();
}
