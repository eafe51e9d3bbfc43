#pragma once

#include <QPixmap>

// The two pictures that mark a row of the item list.
namespace MarkerArt {

// 16 x 16: a small ring holding a green and a red dot on a light disc; transparent around it.
QPixmap ringGlyph(qreal devicePixelRatio);
// 5 x 5: a solid red square.
QPixmap redSquare(qreal devicePixelRatio);

}  // namespace MarkerArt
