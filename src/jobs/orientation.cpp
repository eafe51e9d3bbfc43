/*
 * Reads the EXIF orientation the library parsed from a picture, turns the pixels to match, and
 * then marks the EXIF as upright. turnFor maps each orientation to a rotation followed by in-place
 * flips. uprightImage saves the ICC profile before turning and attaches it again afterwards.
 * uprightSize gives the upright dimensions without touching pixels.
 */
#include "jobs/orientation.h"

#include "jobs/colourprofile.h"
#include "jobs/photometadata.h"

namespace {

constexpr int kUpright = 1;

bool turnsAQuarter(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The library rotates counter-clockwise for a positive angle and flips in place.
struct Turn {
    int angle;
    bool flipHorizontally;
    bool flipVertically;
};

// Orientation 5, for instance, is a clockwise quarter turn (-90) and then a horizontal mirror. Any
// value outside 2..8 leaves the picture as stored.
Turn turnFor(int orientation) {
    switch (orientation) {
        case 2:
            return {0, true, false};
        case 3:
            return {180, false, false};
        case 4:
            return {0, false, true};
        case 5:
            return {-90, true, false};
        case 6:
            return {-90, false, false};
        case 7:
            return {-90, false, true};
        case 8:
            return {90, false, false};
        default:
            return {0, false, false};
    }
}

}  // namespace

int exifOrientation(const FreeImageApi& api, FIBITMAP* image) {
    FITAG* tag = nullptr;
    // A missing tag, a tag not stored as SHORT, or a tag with no value all count as upright.
    if (!image || !api.GetMetadata(FIMD_EXIF_MAIN, image, "Orientation", &tag) || !tag ||
        api.GetTagType(tag) != FIDT_SHORT || !api.GetTagValue(tag))
        return kUpright;
    const int value = *static_cast<const WORD*>(api.GetTagValue(tag));
    return value >= 1 && value <= 8 ? value : kUpright;
}

QSize uprightSize(QSize size, int orientation) {
    return turnsAQuarter(orientation) ? size.transposed() : size;
}

FiBitmap uprightImage(const FreeImageApi& api, FiBitmap image) {
    const int orientation = exifOrientation(api, image.get());
    if (orientation == kUpright)
        return image;
    const Turn turn = turnFor(orientation);
    // The library's rotation leaves the colour profile behind.
    const QByteArray profile = iccProfileOf(api, image.get());
    // Rotate returns a new bitmap, which reset puts in place of the old one. A null result leaves
    // the image null and skips the flips.
    if (turn.angle != 0)
        image.reset(api.Rotate(image.get(), turn.angle, nullptr));
    if (image && turn.flipHorizontally && !api.FlipHorizontal(image.get()))
        image.reset();
    if (image && turn.flipVertically && !api.FlipVertical(image.get()))
        image.reset();
    if (image)
        recordUpright(api, image.get());
    attachIccProfile(api, image.get(), profile);
    return image;
}
