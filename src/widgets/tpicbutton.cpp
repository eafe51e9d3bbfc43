/*
 * A picture button built around an inner image widget that fills it and reports press, release and
 * click. Mouse, enabled-state, show and refresh events go through apply. apply asks PicButtonRules
 * for the next picture, given the one shown and whether the button is enabled. showPicture then
 * hands the matching stored pixmap to the inner image. Setters for pictures and placement store
 * the new value and refresh, so the change is seen at once.
 */
#include "widgets/tpicbutton.h"

#include "widgets/picbuttonimage.h"

#include <QCursor>
#include <QEvent>

using PicButtonRules::Event;
using PicButtonRules::Picture;

TPicButton::TPicButton(QWidget* parent) : QWidget(parent), m_image(new PicButtonImage(this)) {
    m_image->setObjectName(QStringLiteral("innerPicture"));
    // With no focus the button cannot be reached by keyboard, only by the mouse on its inner
    // image.
    setFocusPolicy(Qt::NoFocus);
    resize(50, 50);
    connect(m_image, &PicButtonImage::pressed, this, [this] { apply(Event::Press); });
    connect(m_image, &PicButtonImage::released, this, &TPicButton::onReleased);
    // Clicks are forwarded from the inner image unchanged, and press and release only change the
    // picture.
    connect(m_image, &PicButtonImage::clicked, this, &TPicButton::clicked);
}

void TPicButton::setCaption(const QString& caption) {
    m_caption = caption;
    // The accessible name is kept equal to the caption at every change.
    setAccessibleName(caption);
}

bool TPicButton::center() const {
    return m_image->placement().center;
}

void TPicButton::setCenter(bool on) {
    setPlacementFlag(&PicPlacement::center, on);
}

bool TPicButton::proportional() const {
    return m_image->placement().proportional;
}

void TPicButton::setProportional(bool on) {
    setPlacementFlag(&PicPlacement::proportional, on);
}

bool TPicButton::stretch() const {
    return m_image->placement().stretch;
}

void TPicButton::setStretch(bool on) {
    setPlacementFlag(&PicPlacement::stretch, on);
}

bool TPicButton::transparent() const {
    return m_image->isTransparent();
}

void TPicButton::setTransparent(bool on) {
    m_image->setTransparent(on);
    refresh();
}

void TPicButton::setPic(const QPixmap& picture) {
    storePicture(m_pic, picture);
}

void TPicButton::setHoverPic(const QPixmap& picture) {
    storePicture(m_hoverPic, picture);
}

void TPicButton::setKeyDownPic(const QPixmap& picture) {
    storePicture(m_keyDownPic, picture);
}

void TPicButton::setDisabledImage(const QPixmap& picture) {
    storePicture(m_disabledImage, picture);
}

void TPicButton::setPlacementFlag(bool PicPlacement::*flag, bool on) {
    // The placement is copied, one flag is changed through the member pointer, and the result is
    // set back. The three placement setters share this path.
    PicPlacement placement = m_image->placement();
    placement.*flag = on;
    m_image->setPlacement(placement);
    refresh();
}

void TPicButton::storePicture(QPixmap& slot, const QPixmap& picture) {
    slot = picture;
    refresh();
}

void TPicButton::refresh() {
    update();
    // Calling update first ensures a repaint even when the rules leave the same picture in place.
    apply(Event::Refresh);
}

QSize TPicButton::sizeHint() const {
    // Without Pic the hint is 50×50. Otherwise it is Pic's logical size, so a 152×44 pixmap at
    // ratio 2 gives 76×22.
    return m_pic.isNull() ? QSize(50, 50) : m_pic.deviceIndependentSize().toSize();
}

// Showing the widget stands for the frame repaint of a native button: it returns to rest.
bool TPicButton::event(QEvent* event) {
    if (event->type() == QEvent::Show)
        apply(Event::Refresh);
    return QWidget::event(event);
}

void TPicButton::enterEvent(QEnterEvent* event) {
    apply(Event::Enter);
    QWidget::enterEvent(event);
}

void TPicButton::leaveEvent(QEvent* event) {
    apply(Event::Leave);
    QWidget::leaveEvent(event);
}

void TPicButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        apply(isEnabled() ? Event::Enable : Event::Disable);
    QWidget::changeEvent(event);
}

void TPicButton::resizeEvent(QResizeEvent* event) {
    // The inner image always covers the whole button, so every press inside the button reaches it.
    m_image->setGeometry(rect());
    QWidget::resizeEvent(event);
}

// The pointer is read now rather than from the release event: a click's action may have run a
// modal window in between, and the picture should match where the pointer is afterwards.
void TPicButton::onReleased() {
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    const bool inside = PicButtonRules::strictlyInside(m_image->geometry(), pointer);
    // PicButtonRules decides the strict-inside test, and the resulting event tells the rules
    // whether the pointer stayed on the button.
    apply(inside ? Event::ReleaseInside : Event::ReleaseOutside);
}

void TPicButton::apply(Event event) {
    // The enabled state is passed on every event, so the rules can refuse hover or press pictures
    // while the button is disabled.
    showPicture(PicButtonRules::next(m_shown, event, isEnabled()));
}

void TPicButton::showPicture(Picture picture) {
    // m_shown is recorded before the pixmap changes, so the next apply starts from the picture now
    // on screen.
    m_shown = picture;
    switch (picture) {
        case Picture::None:
            m_image->setPicture(QPixmap());
            break;
        case Picture::Pic:
            m_image->setPicture(m_pic);
            break;
        case Picture::HoverPic:
            m_image->setPicture(m_hoverPic);
            break;
        case Picture::KeyDownPic:
            m_image->setPicture(m_keyDownPic);
            break;
        case Picture::DisabledImage:
            m_image->setPicture(m_disabledImage);
            break;
    }
}
