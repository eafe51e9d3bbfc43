/*
 * Decides which picture a picture button shows after each event, and what counts as a click.
 */
#include "widgets/picbuttonrules.h"

namespace PicButtonRules {

Picture resting(bool enabled) {
    return enabled ? Picture::Pic : Picture::DisabledImage;
}

Picture next(Picture shown, Event event, bool enabled) {
    switch (event) {
        case Event::Enter:
            // Entering and leaving change the picture only while enabled. Each other event sets
            // its picture whatever the state.
            return enabled ? Picture::HoverPic : shown;
        case Event::Leave:
            return enabled ? Picture::Pic : shown;
        case Event::Press:
            return Picture::KeyDownPic;
        case Event::ReleaseInside:
            return Picture::HoverPic;
        case Event::ReleaseOutside:
            return Picture::Pic;
        case Event::Enable:
            return Picture::Pic;
        case Event::Disable:
            return Picture::DisabledImage;
        case Event::Refresh:
            return resting(enabled);
    }
    return shown;
}

bool strictlyInside(const QRect& rect, QPoint point) {
    return rect.left() < point.x() && point.x() < rect.left() + rect.width() && rect.top() < point.y() &&
           point.y() < rect.top() + rect.height();
}

// The two rules differ at the edge. For a 10 x 10 button a release at x 0 clicks, yet
// strictlyInside counts it outside, since it needs x from 1 to 9.
bool releaseClicks(QSize buttonSize, QPoint point) {
    return QRect(QPoint(0, 0), buttonSize).contains(point);
}

}  // namespace PicButtonRules
