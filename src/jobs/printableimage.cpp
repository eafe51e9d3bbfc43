#include "jobs/printableimage.h"

#include "jobs/colourprofile.h"
#include "jobs/fihandles.h"
#include "jobs/standardbitmap.h"

#include <cstring>

namespace {

FiBitmap owned(const FreeImageApi& api, FIBITMAP* image) {
    return FiBitmap(image, FiUnload{&api});
}

// The standard bitmap to draw for an image, when it is not the image itself.
FiBitmap standardCopy(const FreeImageApi& api, FIBITMAP* image) {
    if (api.GetImageType(image) != FIT_BITMAP)
        return standardBitmapOf(api, image);
    if (api.IsTransparent(image) || api.HasBackgroundColor(image))
        return owned(api, api.Composite(image, FALSE, nullptr, nullptr));
    return owned(api, nullptr);
}

PrintPicture copyPixels(const FreeImageApi& api, FIBITMAP* bitmap, const QByteArray& profile) {
    const FiBitmap pixels = owned(api, api.ConvertTo32Bits(bitmap));
    if (!pixels)
        return {};
    convertToSrgb(api, pixels.get(), profile);
    const int width = int(api.GetWidth(pixels.get()));
    const int height = int(api.GetHeight(pixels.get()));
    const qsizetype rowBytes = qsizetype(width) * 4;
    PrintPicture picture{QSize(width, height), QByteArray(rowBytes * height, Qt::Uninitialized)};
    // The library keeps its rows bottom up, each pixel as B, G, R, A bytes: RGB32 in memory order.
    char* row = picture.rows.data();
    for (int y = 0; y < height; ++y, row += rowBytes)
        std::memcpy(row, api.GetScanLine(pixels.get(), height - 1 - y), size_t(rowBytes));
    return picture;
}

}  // namespace

PrintPicture printableImage(const FreeImageApi& api, FIBITMAP* image) {
    if (!image)
        return {};
    const FiBitmap copy = standardCopy(api, image);
    // A composite the library cannot make (it takes 8- and 32-bit images only) leaves the image as is.
    const bool isStandard = api.GetImageType(image) == FIT_BITMAP;
    FIBITMAP* chosen = copy ? copy.get() : (isStandard ? image : nullptr);
    return chosen ? copyPixels(api, chosen, iccProfileOf(api, image)) : PrintPicture();
}
