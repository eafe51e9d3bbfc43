/*
 * Renders a picture button's four state pictures and gives them to the button. renderButtonPicture
 * fills a transparent pixmap, paints the rounded gradient body in the look's colour scheme, then
 * lays out caption and symbol through paintContent, which sizes text with fittedFont and draws
 * symbols with paintButtonSymbol. renderButtonPictures repeats this once per look, and dressButton
 * renders them at the button's present size and installs them.
 */
#include "widgets/buttonart.h"

#include "widgets/tpicbutton.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

namespace {

struct Scheme {
    QColor top;
    QColor bottom;
    QColor border;
    QColor ink;
};

// Disabled, and any value outside the listed looks, drops out of the switch to the grey scheme
// returned at the end.
Scheme schemeOf(ButtonLook look) {
    switch (look) {
        case ButtonLook::Normal:
            return {QColor(0x5b, 0x9a, 0xe6), QColor(0x1f, 0x58, 0xab), QColor(0x15, 0x3e, 0x7c), Qt::white};
        case ButtonLook::Hover:
            return {QColor(0xff, 0xc8, 0x70), QColor(0xf0, 0x8a, 0x00), QColor(0xaa, 0x5a, 0x00),
                    QColor(0x2b, 0x20, 0x14)};
        case ButtonLook::Pressed:
            return {QColor(0x17, 0x46, 0x8c), QColor(0x3c, 0x7b, 0xcc), QColor(0x0f, 0x2d, 0x5a), Qt::white};
        case ButtonLook::Disabled:
            break;
    }
    return {QColor(0xd6, 0xd6, 0xd6), QColor(0xa8, 0xa8, 0xa8), QColor(0x88, 0x88, 0x88),
            QColor(0x6c, 0x6c, 0x6c)};
}

void paintBody(QPainter& p, const QRectF& rect, const Scheme& scheme, bool pressed) {
    // Inset by half a pixel so the one-pixel outline lies on pixel centres and is not clipped at
    // the picture's edge.
    const QRectF body = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // The corner radius is 4 on buttons 20 or more pixels high and a fifth of the height below
    // that, so a 15-pixel button gets 3.
    const qreal radius = qMin<qreal>(4.0, rect.height() / 5.0);
    QLinearGradient gradient(body.topLeft(), body.bottomLeft());
    gradient.setColorAt(0, scheme.top);
    gradient.setColorAt(1, scheme.bottom);
    p.setPen(QPen(scheme.border, 1));
    p.setBrush(gradient);
    p.drawRoundedRect(body, radius, radius);
    // The pressed look gets no highlight line; the line sits one pixel under the top edge, inset
    // by the radius to stay clear of the rounded corners.
    if (!pressed) {
        QColor gloss(255, 255, 255, 70);
        p.setPen(QPen(gloss, 1));
        p.drawLine(QPointF(body.left() + radius, body.top() + 1),
                   QPointF(body.right() - radius, body.top() + 1));
    }
}

// The largest bold font, from maxPixels down, in which text fits box (wrapping at blanks).
QFont fittedFont(const QString& text, const QSizeF& box, int maxPixels, bool wrap) {
    QFont font = QGuiApplication::font();
    font.setBold(true);
    // Each try is one pixel smaller. When no size above 6 fits, the loop ends with 7 pixels set,
    // and that font is returned.
    for (int pixels = maxPixels; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetricsF metrics(font);
        const int flags = wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
        const QRectF needed = metrics.boundingRect(QRectF(QPointF(0, 0), box), flags, text);
        // Each blank-separated word must also fit the width on its own, so no single word at the
        // chosen size is wider than the box.
        bool wordsFit = true;
        for (const QString& word : text.split(QLatin1Char(' ')))
            wordsFit = wordsFit && metrics.horizontalAdvance(word) <= box.width();
        if (wordsFit && needed.width() <= box.width() && needed.height() <= box.height())
            return font;
    }
    return font;
}

void paintCaption(QPainter& p, const QString& caption, const QRectF& box, int maxPixels, bool wrap,
                  const QColor& ink) {
    if (caption.isEmpty())
        return;
    p.setFont(fittedFont(caption, box.size(), maxPixels, wrap));
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine), caption);
}

void paintContent(QPainter& p, const QString& caption, ButtonSymbol symbol, const QRectF& rect,
                  const QColor& ink) {
    const QRectF inner = rect.adjusted(3, 2, -3, -2);
    if (symbol == ButtonSymbol::None) {
        // Caption alone: at most 12 pixels or 60% of the height, wrapping only from 30 pixels
        // high. An 80 x 20 dialog button gets a 74 x 16 box, a 12-pixel limit and one line.
        paintCaption(p, caption, inner, qMin(12, int(rect.height() * 0.6)), rect.height() >= 30, ink);
    } else if (rect.height() >= 40) {
        // Symbol above caption: the square is 42% of the height, narrowed to leave 4 pixels each
        // side. At 80 x 60 it is 25.2, drawn 4 pixels from the top, and the caption gets the 26.8
        // pixels left below it.
        const qreal side = qMin(rect.height() * 0.42, rect.width() - 8);
        paintButtonSymbol(p, symbol, QRectF(rect.center().x() - side / 2, rect.top() + 4, side, side), ink);
        const QRectF text(inner.left(), rect.top() + 6 + side, inner.width(),
                          inner.bottom() - rect.top() - 6 - side);
        paintCaption(p, caption, text, 11, true, ink);
    } else {
        // Symbol beside caption: the square is 6 pixels less than the height. The font is fitted
        // first so its measured width can centre symbol, 4-pixel gap and text as one group.
        const qreal side = rect.height() - 6;
        const QSizeF textSize = QSizeF(inner.width() - side - 10, inner.height());
        const QFont font = fittedFont(caption, textSize, qMin(14, int(rect.height() * 0.55)), false);
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(caption);
        const qreal left = rect.center().x() - (side + 4 + textWidth) / 2;
        paintButtonSymbol(p, symbol, QRectF(left, rect.top() + 3, side, side), ink);
        paintCaption(p, caption, QRectF(QPointF(left + side + 4, inner.top()), textSize), font.pixelSize(),
                     false, ink);
    }
}

}  // namespace

QPixmap renderButtonPicture(const QString& caption, ButtonSymbol symbol, QSize size, ButtonLook look,
                            qreal devicePixelRatio) {
    // The pixmap holds size times the ratio in device pixels. The ratio set on it lets all
    // painting below work in logical pixels, and the transparent fill keeps the area outside the
    // rounded corners see-through.
    QPixmap picture(size * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    const Scheme scheme = schemeOf(look);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF rect(QPointF(0, 0), QSizeF(size));
    paintBody(p, rect, scheme, look == ButtonLook::Pressed);
    // The pressed picture's content sits one pixel lower, as if pushed in.
    const QRectF content = look == ButtonLook::Pressed ? rect.translated(0, 1) : rect;
    paintContent(p, caption, symbol, content, scheme.ink);
    return picture;
}

ButtonPictures renderButtonPictures(const QString& caption, ButtonSymbol symbol, QSize size,
                                    qreal devicePixelRatio) {
    return {renderButtonPicture(caption, symbol, size, ButtonLook::Normal, devicePixelRatio),
            renderButtonPicture(caption, symbol, size, ButtonLook::Hover, devicePixelRatio),
            renderButtonPicture(caption, symbol, size, ButtonLook::Pressed, devicePixelRatio),
            renderButtonPicture(caption, symbol, size, ButtonLook::Disabled, devicePixelRatio)};
}

// The pictures are rendered at the size the button has at this call, so the button must be sized
// first.
void dressButton(TPicButton* button, const QString& caption, ButtonSymbol symbol) {
    // qGuiApp's ratio is the highest of all screens, so the pictures stay sharp wherever the window goes.
    const ButtonPictures pictures =
        renderButtonPictures(caption, symbol, button->size(), qGuiApp->devicePixelRatio());
    button->setCaption(caption);
    button->setPic(pictures.pic);
    button->setHoverPic(pictures.hoverPic);
    button->setKeyDownPic(pictures.keyDownPic);
    button->setDisabledImage(pictures.disabledImage);
}
