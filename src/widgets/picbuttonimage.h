#pragma once

#include "widgets/picplacement.h"

#include <QPixmap>
#include <QWidget>

// The inner picture of a picture button: fills the button, draws the picture it was given and takes
// all mouse input, reporting presses, releases and clicks to the button.
class PicButtonImage : public QWidget {
    Q_OBJECT
public:
    explicit PicButtonImage(QWidget* parent);

    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return m_picture; }

    void setPlacement(const PicPlacement& placement);
    PicPlacement placement() const { return m_placement; }

    // Leaves out the picture's transparent colour, the colour of its bottom left pixel.
    void setTransparent(bool on);
    bool isTransparent() const { return m_transparent; }

Q_SIGNALS:
    void pressed();
    void released();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void prepareDrawn();

    QPixmap m_picture;
    QPixmap m_drawn;
    PicPlacement m_placement;
    bool m_transparent = false;
    bool m_clickArmed = false;
};
