#include "jobs/icomask.h"

namespace {

bool hidesAPixel(const FreeImageApi& api, FIBITMAP* masked) {
    const unsigned width = api.GetWidth(masked);
    for (unsigned y = 0; y < api.GetHeight(masked); ++y) {
        const BYTE* pixel = api.GetScanLine(masked, int(y));
        for (unsigned x = 0; x < width; ++x, pixel += 4) {
            if (pixel[FI_RGBA_ALPHA] != 0xFF)
                return true;
        }
    }
    return false;
}

}  // namespace

FiBitmap withIconMask(const FreeImageApi& api, FiBitmap image, const QByteArray& path) {
    // An icon's directory holds sides of at most 256 pixels; a larger picture is no icon's, and its mask
    // is not worth four bytes a pixel.
    constexpr unsigned kLargestIconSide = 256;
    if (!image || api.GetBPP(image.get()) >= 32 || api.GetWidth(image.get()) > kLargestIconSide ||
        api.GetHeight(image.get()) > kLargestIconSide)
        return image;
    FiBitmap masked(api.Load(FIF_ICO, path.constData(), ICO_MAKEALPHA), FiUnload{&api});
    const bool sameSize = masked && api.GetBPP(masked.get()) == 32 &&
                          api.GetWidth(masked.get()) == api.GetWidth(image.get()) &&
                          api.GetHeight(masked.get()) == api.GetHeight(image.get());
    return sameSize && hidesAPixel(api, masked.get()) ? std::move(masked) : std::move(image);
}
