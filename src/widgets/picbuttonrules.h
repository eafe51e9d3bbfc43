#pragma once

#include <QPoint>
#include <QRect>

// Which of its four pictures a picture button shows, and how mouse events move between them.
namespace PicButtonRules {

enum class Picture { None, Pic, HoverPic, KeyDownPic, DisabledImage };

enum class Event {
    Enter,
    Leave,
    Press,
    ReleaseInside,   // pointer strictly inside the inner picture at release time
    ReleaseOutside,  // pointer elsewhere, edges of the inner picture included
    Enable,
    Disable,
    Refresh,  // an explicit refresh or a frame repaint
};

Picture resting(bool enabled);
Picture next(Picture shown, Event event, bool enabled);

// The release transition: points on the rectangle's edge count as outside.
bool strictlyInside(const QRect& rect, QPoint point);
// The click rule: a release anywhere on the button's own pixels, edges included.
bool releaseClicks(QSize buttonSize, QPoint point);

}  // namespace PicButtonRules
