#pragma once

#include <QRect>
#include <QSize>

// How a picture button's inner picture lays its picture out in the client area.
struct PicPlacement {
    bool center = false;
    bool proportional = false;
    bool stretch = false;
};

// The rectangle, in client coordinates, that a picture of the given size is drawn into.
QRect placePicture(QSize picture, QSize client, PicPlacement placement);
