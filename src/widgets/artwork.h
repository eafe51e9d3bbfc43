#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

// The program's pictures other than its buttons, drawn at the given device pixel ratio.
namespace Artwork {

// The background of the program's windows.
QColor skyBlue();

QPixmap splashPicture(qreal devicePixelRatio);
QPixmap programPicture(QSize size, qreal devicePixelRatio);
// A stand-in for the image library's logo: its name set in a frame.
QPixmap libraryLogo(QSize size, qreal devicePixelRatio);
// The yellow folder beside a path box that opens the folder chooser.
QPixmap folderPicture(QSize size, qreal devicePixelRatio);

// The ratio of the finest screen, so that pictures stay sharp on any of them.
qreal finestRatio();

}  // namespace Artwork
