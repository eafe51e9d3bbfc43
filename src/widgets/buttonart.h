#pragma once

#include "widgets/buttonsymbol.h"

#include <QPixmap>
#include <QSize>
#include <QString>

class TPicButton;

// The four looks of the program's buttons: normal blue with white lettering, hover orange with dark
// lettering, pressed blue, disabled grey.
enum class ButtonLook { Normal, Hover, Pressed, Disabled };

struct ButtonPictures {
    QPixmap pic;
    QPixmap hoverPic;
    QPixmap keyDownPic;
    QPixmap disabledImage;
};

// Renders one picture of size (logical pixels) at the given device pixel ratio. Buttons 40 or more
// pixels high put the symbol above the caption, lower ones beside it; without a symbol the caption
// is centred alone. Long captions wrap and shrink until they fit.
QPixmap renderButtonPicture(const QString& caption, ButtonSymbol symbol, QSize size, ButtonLook look,
                            qreal devicePixelRatio);
ButtonPictures renderButtonPictures(const QString& caption, ButtonSymbol symbol, QSize size,
                                    qreal devicePixelRatio);

// Gives button its caption and four pictures at its present size, sharp on the finest screen.
void dressButton(TPicButton* button, const QString& caption, ButtonSymbol symbol = ButtonSymbol::None);
