/*
 * Works out the rectangle a picture is drawn into inside a client area, from the stretch,
 * proportional and center flags.
 */
#include "widgets/picplacement.h"

namespace {

// Fits w x h into the client size keeping the ratio w / h; results are truncated toward zero.
QSize fitProportionally(QSize picture, QSize client) {
    const double ratio = double(picture.width()) / picture.height();
    int w = 0;
    int h = 0;
    // A wide picture first takes the full width, any other the full height, and then the other
    // side is bounded. Into 30 x 30, 40 x 20 gives 30 x 15 and 20 x 40 gives 15 x 30.
    if (picture.width() > picture.height()) {
        w = client.width();
        h = int(client.width() / ratio);
        if (h > client.height()) {
            h = client.height();
            w = int(client.height() * ratio);
        }
    } else {
        h = client.height();
        w = int(client.height() * ratio);
        if (w > client.width()) {
            w = client.width();
            h = int(client.width() / ratio);
        }
    }
    return {w, h};
}

QSize drawnSize(QSize picture, QSize client, PicPlacement placement) {
    const bool larger = picture.width() > client.width() || picture.height() > client.height();
    // The natural size stays unless stretching, or proportional with the picture bigger than the
    // client. An empty picture skips the ratio division and fills the client.
    if (!placement.stretch && !(placement.proportional && larger))
        return picture;
    if (placement.proportional && !picture.isEmpty())
        return fitProportionally(picture, client);
    return client;
}

}  // namespace

QRect placePicture(QSize picture, QSize client, PicPlacement placement) {
    const QSize size = drawnSize(picture, client, placement);
    QPoint topLeft(0, 0);
    if (placement.center)
        topLeft = QPoint((client.width() - size.width()) / 2, (client.height() - size.height()) / 2);
    return {topLeft, size};
}
