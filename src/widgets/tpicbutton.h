#pragma once

#include "widgets/picbuttonrules.h"
#include "widgets/picplacement.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class PicButtonImage;

// The button of every window: it shows one of four pictures, chosen by the mouse and by its enabled
// state, and reports a click. The words on a button are part of its pictures; Caption is its
// accessible name.
// Placement of the picture is described by Center, Proportional and Strech; Transparent leaves the
// picture's transparent colour out. Alignment, enabled state and anchoring come from QWidget.
class TPicButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Center READ center WRITE setCenter)
    Q_PROPERTY(bool Proportional READ proportional WRITE setProportional)
    Q_PROPERTY(bool Strech READ stretch WRITE setStretch)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(QPixmap Pic READ pic WRITE setPic)
    Q_PROPERTY(QPixmap HoverPic READ hoverPic WRITE setHoverPic)
    Q_PROPERTY(QPixmap KeyDownPic READ keyDownPic WRITE setKeyDownPic)
    Q_PROPERTY(QPixmap DisabledImage READ disabledImage WRITE setDisabledImage)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    explicit TPicButton(QWidget* parent = nullptr);

    bool center() const;
    void setCenter(bool on);
    bool proportional() const;
    void setProportional(bool on);
    bool stretch() const;
    void setStretch(bool on);
    bool transparent() const;
    void setTransparent(bool on);

    QPixmap pic() const { return m_pic; }
    void setPic(const QPixmap& picture);
    QPixmap hoverPic() const { return m_hoverPic; }
    void setHoverPic(const QPixmap& picture);
    QPixmap keyDownPic() const { return m_keyDownPic; }
    void setKeyDownPic(const QPixmap& picture);
    QPixmap disabledImage() const { return m_disabledImage; }
    void setDisabledImage(const QPixmap& picture);

    QString caption() const { return m_caption; }
    // The caption is also the button's accessible name, what a screen reader says of it.
    void setCaption(const QString& caption);

    // Repaints and shows the resting picture: the disabled one when disabled, else the normal one.
    void refresh();

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setPlacementFlag(bool PicPlacement::*flag, bool on);
    void storePicture(QPixmap& slot, const QPixmap& picture);
    void apply(PicButtonRules::Event event);
    void showPicture(PicButtonRules::Picture picture);
    void onReleased();

    PicButtonImage* m_image;
    QPixmap m_pic;
    QPixmap m_hoverPic;
    QPixmap m_keyDownPic;
    QPixmap m_disabledImage;
    QString m_caption;
    PicButtonRules::Picture m_shown = PicButtonRules::Picture::None;
};
