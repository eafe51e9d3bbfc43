#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

class QPainter;

// The program's pictures other than its buttons, drawn at the given device pixel ratio.
namespace Artwork {

// The background of the program's windows.
QColor skyBlue();

QPixmap splashPicture(qreal devicePixelRatio);
QPixmap programPicture(QSize size, qreal devicePixelRatio);
// The program's icon: the emblem of the program picture, centred in a square of side pixels, on any
// paint device (a pixmap, an image file, a drawing).
void paintProgramIcon(QPainter& painter, qreal side);
// The window icon, drawn at the usual sizes.
QIcon programIcon();
// A stand-in for the image library's logo: its name set in a frame.
QPixmap libraryLogo(QSize size, qreal devicePixelRatio);
// The yellow folder beside a path box that opens the folder chooser.
QPixmap folderPicture(QSize size, qreal devicePixelRatio);

// The ratio of the finest screen, so that pictures stay sharp on any of them.
qreal finestRatio();

}  // namespace Artwork
