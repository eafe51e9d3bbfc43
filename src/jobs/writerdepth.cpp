#include "jobs/writerdepth.h"

#include "jobs/standardbitmap.h"

namespace {

constexpr unsigned kRed555Mask = 0x7C00;

// TIFF stores every type; PNG 16 bits a channel, grey or colour.
bool storesType(FREE_IMAGE_TYPE type, FREE_IMAGE_FORMAT format) {
    const bool sixteenBits = type == FIT_UINT16 || type == FIT_RGB16 || type == FIT_RGBA16;
    return format == FIF_TIFF || (format == FIF_PNG && sixteenBits);
}

// Whether the writer stores a standard bitmap of this depth as it is.
bool storesBitmap(const FreeImageApi& api, FIBITMAP* image, FREE_IMAGE_FORMAT format) {
    switch (api.GetBPP(image)) {
        case 1:
        case 4:
            return format != FIF_TARGA && format != FIF_XPM;
        case 16:
            return format == FIF_BMP || (format == FIF_TARGA && api.GetRedMask(image) == kRed555Mask);
        case 32:
            return format != FIF_XPM;
        default:
            return true;
    }
}

FiBitmap owned(const FreeImageApi& api, FIBITMAP* image) {
    return FiBitmap(image, FiUnload{&api});
}

// The nearest standard bitmap to a 16-bit-a-channel or other deep image: its grey or colour at 8 bits a
// channel, alpha kept where the writer keeps alpha.
FiBitmap nearestBitmap(const FreeImageApi& api, FIBITMAP* image, FREE_IMAGE_FORMAT format) {
    switch (api.GetImageType(image)) {
        case FIT_UINT16:
            return owned(api, api.ConvertTo8Bits(image));
        case FIT_RGB16:
            return owned(api, api.ConvertTo24Bits(image));
        case FIT_RGBA16:
            return owned(api, format == FIF_XPM ? api.ConvertTo24Bits(image) : api.ConvertTo32Bits(image));
        default:
            return standardBitmapOf(api, image);
    }
}

}  // namespace

FiImage storableImage(const FreeImageApi& api, FIBITMAP* image, FREE_IMAGE_FORMAT format) {
    if (api.GetImageType(image) != FIT_BITMAP) {
        if (storesType(api.GetImageType(image), format))
            return FiImage::borrow(image);
        FiBitmap bitmap = nearestBitmap(api, image, format);
        if (!bitmap || storesBitmap(api, bitmap.get(), format))
            return FiImage(std::move(bitmap));
        return FiImage(owned(api, api.ConvertTo24Bits(bitmap.get())));
    }
    if (storesBitmap(api, image, format))
        return FiImage::borrow(image);
    const bool palette = api.GetBPP(image) < 8;
    return FiImage(owned(api, palette ? api.ConvertTo8Bits(image) : api.ConvertTo24Bits(image)));
}
