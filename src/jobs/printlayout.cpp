/*
 * Places an image on a sheet. By default it uses a fixed scale at which 640 image pixels span the
 * printable width, or it scales the image to fit the room inside the borders when the options ask.
 * It can then centre the image.
 */
#include "jobs/printlayout.h"

#include "core/units.h"

namespace {

// True when the image at scale s overflows the room in either direction.
bool overflows(QSize image, double s, double roomWidth, double roomHeight) {
    return image.width() * s > roomWidth || image.height() * s > roomHeight;
}

// True when the image at scale s falls short of the room in either direction.
bool fallsShort(QSize image, double s, double roomWidth, double roomHeight) {
    return roomWidth > image.width() * s || roomHeight > image.height() * s;
}

int rounded(double value) {
    return int(roundHalfEven(value));
}

}  // namespace

bool printsLandscape(QSize image, const PrnParams& params) {
    return image.width() > image.height() && params.RotateForFit;
}

PrintRect printTarget(QSize image, QSize page, const PrnParams& params) {
    const int b = params.LeaveBorders ? kPrintBorder : 0;
    const double roomWidth = page.width() - 2 * b;
    const double roomHeight = page.height() - 2 * b;
    // Example: a 4800-wide page with borders leaves 4400 of room, so s = 4400 / 640 = 6.875.
    double s = roomWidth / kPrintBaseWidth;

    // Shrinking comes first; FitSmall is tried only when no shrink is needed.
    bool fit = params.ReduceLarge && overflows(image, s, roomWidth, roomHeight);
    if (!fit && params.FitSmall)
        fit = fallsShort(image, s, roomWidth, roomHeight);
    if (fit) {
        const double byHeight = roomHeight / image.height();
        const double byWidth = roomWidth / image.width();
        // The smaller factor keeps both sides inside the room: a 1000x500 image in 4400x6000 gets
        // 4.4 by width against 12 by height.
        s = byHeight < byWidth ? byHeight : byWidth;
    }

    PrintRect r{b, b, 0, 0};
    r.right = rounded(image.width() * s) + r.left;
    r.bottom = rounded(image.height() * s) + r.top;
    if (params.CenterHorizontally && r.right < page.width() - 2 * b) {
        // Example: a 2000-wide image on a 4800-wide page with borders of 200 gets left = (4800 -
        // 2000 - 400) / 2 = 1200.
        const int left = rounded((page.width() - (r.right - r.left) - 2 * b) / 2.0);
        r.right += left - r.left;
        r.left = left;
    }
    if (params.CenterVertically && r.bottom < page.height() - 2 * b) {
        const int top = rounded((page.height() - (r.bottom - r.top) - 2 * b) / 2.0);
        r.bottom += top - r.top;
        r.top = top;
    }
    return r;
}
