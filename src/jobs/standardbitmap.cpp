/*
 * Turns images of other pixel types into the library's standard 8-bit-per-channel bitmap.
 * standardBitmapOf picks a conversion for each type, convertTo24Bits and convertTo8BitChannels
 * build on it, and each result is held in an FiBitmap that unloads it through the api.
 */
#include "jobs/standardbitmap.h"

namespace {

FiBitmap owned(const FreeImageApi& api, FIBITMAP* image) {
    return FiBitmap(image, FiUnload{&api});
}

}  // namespace

// The library's standard type conversion leaves out 16 bits per channel colour and floating point
// colour: those take its 24- and 32-bit conversions and its tone mapping instead.
FiBitmap standardBitmapOf(const FreeImageApi& api, FIBITMAP* image) {
    switch (api.GetImageType(image)) {
        case FIT_BITMAP:
            // A standard bitmap needs no conversion, so the result is null and callers keep using
            // the image itself.
            return owned(api, nullptr);
        case FIT_RGB16:
            return owned(api, api.ConvertTo24Bits(image));
        case FIT_RGBA16:
            return owned(api, api.ConvertTo32Bits(image));
        case FIT_RGBF:
        case FIT_RGBAF:
            return owned(api, api.ToneMapping(image, FITMO_DRAGO03, 0, 0));
        case FIT_COMPLEX: {
            // The magnitude channel is freed when this block ends, after the standard conversion
            // has made its own bitmap from it.
            const FiBitmap magnitude = owned(api, api.GetComplexChannel(image, FICC_MAG));
            return owned(api, magnitude ? api.ConvertToStandardType(magnitude.get(), TRUE) : nullptr);
        }
        default:
            return owned(api, api.ConvertToStandardType(image, TRUE));
    }
}

FiBitmap convertTo24Bits(const FreeImageApi& api, FIBITMAP* image) {
    const FREE_IMAGE_TYPE type = api.GetImageType(image);
    // These types go through the library's 24-bit conversion directly; every other type goes
    // through standardBitmapOf first.
    if (type == FIT_BITMAP || type == FIT_RGB16 || type == FIT_RGBA16)
        return owned(api, api.ConvertTo24Bits(image));
    const FiBitmap standard = standardBitmapOf(api, image);
    return owned(api, standard ? api.ConvertTo24Bits(standard.get()) : nullptr);
}

FiBitmap convertTo8BitChannels(const FreeImageApi& api, FIBITMAP* image) {
    const FiBitmap standard = standardBitmapOf(api, image);
    // A null standard bitmap means either that the image is already standard or that no conversion
    // took it; the type check below separates the two.
    FIBITMAP* source = standard ? standard.get() : image;
    if (api.GetImageType(source) != FIT_BITMAP)
        return owned(api, nullptr);
    // A transparent image keeps its alpha at 32 bits; any other goes to 24.
    const bool alpha = api.IsTransparent(source) != FALSE;
    return owned(api, alpha ? api.ConvertTo32Bits(source) : api.ConvertTo24Bits(source));
}
