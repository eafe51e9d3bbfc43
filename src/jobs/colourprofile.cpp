/*
 * Brings LittleCMS to the library's bitmaps: it reads and attaches an image's ICC profile, checks
 * whether a profile's colour space fits the image's kind, and converts pixels to sRGB. Profiles
 * and transforms are held by unique_ptr with LittleCMS deleters, so every early return frees them.
 * convertToSrgb first checks the profile against the image kind, then converts either the palette
 * or each scanline through a transform to sRGB (or a grey profile with sRGB's curve), and removes
 * the image's profile only when that succeeded. cmykInSrgb instead writes into a newly allocated
 * 24-bit bitmap and leaves the CMYK one unchanged.
 */
#include "jobs/colourprofile.h"

#include <lcms2.h>

#include <memory>
#include <vector>

namespace {

// The library keeps a pixel's colour channels in memory as B, G, R on this build.
static_assert(FI_RGBA_RED == 2 && FI_RGBA_BLUE == 0, "colour channels are expected in BGR order");

struct CloseProfile {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, CloseProfile>;

struct DeleteTransform {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, DeleteTransform>;

// Empty bytes give a null profile without calling LittleCMS; bytes LittleCMS cannot parse give
// null as well, and callers tell these two cases apart by whether bytes is empty.
Profile openProfile(const QByteArray& bytes) {
    return Profile(bytes.isEmpty() ? nullptr
                                   : cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size())));
}

// sRGB, or for grey pixels a grey profile with sRGB's tone curve.
Profile srgbProfileFor(cmsColorSpaceSignature space) {
    if (space != cmsSigGrayData)
        return Profile(cmsCreate_sRGBProfile());
    // The parameters of LittleCMS's type 4 parametric curve, which is the sRGB curve: gamma 2.4
    // with a = 1/1.055 and b = 0.055/1.055 above 0.04045, and a linear slope of 1/12.92 below it.
    constexpr cmsFloat64Number kSrgbCurve[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, kSrgbCurve);
    // The grey profile uses the D50 white point; if the curve could not be built, the result is
    // null and transformFor returns no transform.
    Profile grey(curve ? cmsCreateGrayProfile(cmsD50_xyY(), curve) : nullptr);
    if (curve)
        cmsFreeToneCurve(curve);
    return grey;
}

bool isGreyKind(const FreeImageApi& api, FIBITMAP* image) {
    const FREE_IMAGE_TYPE type = api.GetImageType(image);
    // Any 16-bit single-channel image counts as grey; a standard bitmap counts only when its
    // colour type is min-is-black or min-is-white.
    if (type == FIT_UINT16)
        return true;
    const FREE_IMAGE_COLOR_TYPE colour = api.GetColorType(image);
    return type == FIT_BITMAP && (colour == FIC_MINISBLACK || colour == FIC_MINISWHITE);
}

bool isColourKind(const FreeImageApi& api, FIBITMAP* image) {
    const FREE_IMAGE_TYPE type = api.GetImageType(image);
    if (type == FIT_RGB16 || type == FIT_RGBA16 || type == FIT_RGBF || type == FIT_RGBAF)
        return true;
    const FREE_IMAGE_COLOR_TYPE colour = api.GetColorType(image);
    // Palette bitmaps count as colour, because their entries are RGB.
    return type == FIT_BITMAP && (colour == FIC_RGB || colour == FIC_RGBALPHA || colour == FIC_PALETTE);
}

bool hasPalette(const FreeImageApi& api, FIBITMAP* image) {
    return api.GetImageType(image) == FIT_BITMAP && api.GetBPP(image) <= 8 && api.GetPalette(image);
}

// Whether pixels of the image's kind are in the colour space.
bool describesKind(const FreeImageApi& api, cmsColorSpaceSignature space, FIBITMAP* image) {
    // Any space other than grey or RGB (CMYK, for example) describes no image kind.
    return space == cmsSigGrayData ? isGreyKind(api, image)
                                   : space == cmsSigRgbData && isColourKind(api, image);
}

// The layout of one pixel in memory, as LittleCMS names it; 0 for kinds that are not converted.
cmsUInt32Number pixelLayout(const FreeImageApi& api, FIBITMAP* image) {
    switch (api.GetImageType(image)) {
        case FIT_BITMAP:
            // Only 24- and 32-bit bitmaps have a layout here, so float colour images pass
            // describesKind but get 0, and convertToSrgb returns false for them.
            return api.GetBPP(image) == 24 ? TYPE_BGR_8 : api.GetBPP(image) == 32 ? TYPE_BGRA_8 : 0;
        case FIT_RGB16:
            return TYPE_RGB_16;
        case FIT_RGBA16:
            return TYPE_RGBA_16;
        case FIT_UINT16:
            return TYPE_GRAY_16;
        default:
            return 0;
    }
}

Transform transformFor(cmsHPROFILE from, cmsUInt32Number inLayout, cmsUInt32Number outLayout) {
    // The target profile is chosen by the source's colour space: grey goes to grey with the sRGB
    // curve, and anything else goes to sRGB.
    const Profile to = srgbProfileFor(cmsGetColorSpace(from));
    if (!to)
        return Transform(nullptr);
    // cmsFLAGS_COPY_ALPHA carries the alpha channel of BGRA and RGBA layouts through unchanged
    // instead of dropping it.
    return Transform(
        cmsCreateTransform(from, inLayout, to.get(), outLayout, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA));
}

// Each palette entry converted; a grey profile reads the entries' red channel.
bool convertPalette(const FreeImageApi& api, FIBITMAP* image, cmsHPROFILE from) {
    const bool grey = cmsGetColorSpace(from) == cmsSigGrayData;
    // A grey profile reads one byte per entry, taken from the red channel, while the output is
    // always a full BGRA entry.
    const Transform transform = transformFor(from, grey ? TYPE_GRAY_8 : TYPE_BGRA_8, TYPE_BGRA_8);
    if (!transform)
        return false;
    RGBQUAD* palette = api.GetPalette(image);
    // One entry per possible index value, for example 256 entries at 8 bits and 2 entries at 1
    // bit.
    const unsigned count = 1u << api.GetBPP(image);
    std::vector<BYTE> input;
    for (unsigned i = 0; i < count && grey; ++i)
        input.push_back(palette[i].rgbRed);
    // The transform writes into a copy of the palette, which is then copied back over the original
    // entries.
    std::vector<RGBQUAD> converted(palette, palette + count);
    cmsDoTransform(transform.get(), grey ? static_cast<const void*>(input.data()) : palette, converted.data(),
                   count);
    std::copy(converted.begin(), converted.end(), palette);
    return true;
}

bool convertPixels(const FreeImageApi& api, FIBITMAP* image, cmsHPROFILE from) {
    const cmsUInt32Number layout = pixelLayout(api, image);
    const Transform transform = layout ? transformFor(from, layout, layout) : Transform(nullptr);
    if (!transform)
        return false;
    const unsigned width = api.GetWidth(image);
    const unsigned height = api.GetHeight(image);
    // One scanline's bytes, for example 600 bytes for a 100-pixel-wide 48-bit image; each line is
    // converted into this buffer and then copied back, because input and output share one layout.
    std::vector<BYTE> row(size_t(width) * api.GetBPP(image) / 8);
    for (unsigned y = 0; y < height; ++y) {
        BYTE* line = api.GetScanLine(image, int(y));
        cmsDoTransform(transform.get(), line, row.data(), width);
        std::copy(row.begin(), row.end(), line);
    }
    return true;
}

}  // namespace

QByteArray iccProfileOf(const FreeImageApi& api, FIBITMAP* image) {
    const FIICCPROFILE* profile = image ? api.GetICCProfile(image) : nullptr;
    // A null image, or a profile with no data or a size that is not positive, counts as no
    // profile.
    if (!profile || !profile->data || profile->size <= 0)
        return {};
    return QByteArray(static_cast<const char*>(profile->data), qsizetype(profile->size));
}

void attachIccProfile(const FreeImageApi& api, FIBITMAP* image, const QByteArray& profile) {
    // A profile already on the image is never replaced.
    if (!image || profile.isEmpty() || !iccProfileOf(api, image).isEmpty())
        return;
    api.CreateICCProfile(image, const_cast<char*>(profile.constData()), long(profile.size()));
}

bool profileDescribes(const FreeImageApi& api, const QByteArray& profile, FIBITMAP* image) {
    const Profile opened = openProfile(profile);
    if (!image)
        return false;
    // A profile LittleCMS cannot read counts as describing the image when it is not empty, so it
    // is kept as it is; an empty one describes nothing.
    if (!opened)
        return !profile.isEmpty();
    return describesKind(api, cmsGetColorSpace(opened.get()), image);
}

bool convertToSrgb(const FreeImageApi& api, FIBITMAP* image, const QByteArray& profile) {
    const Profile from = openProfile(profile);
    if (!from || !image || !describesKind(api, cmsGetColorSpace(from.get()), image))
        return false;
    const bool converted = hasPalette(api, image) ? convertPalette(api, image, from.get())
                                                  : convertPixels(api, image, from.get());
    // The profile is removed only after a successful conversion, so on failure both the pixels and
    // the profile stay as they were.
    if (converted)
        api.DestroyICCProfile(image);
    return converted;
}

bool isCmykProfile(const QByteArray& profile) {
    const Profile opened = openProfile(profile);
    return opened && cmsGetColorSpace(opened.get()) == cmsSigCmykData;
}

FiBitmap cmykInSrgb(const FreeImageApi& api, FIBITMAP* cmyk, const QByteArray& profile) {
    const Profile from = openProfile(profile);
    // A transform is made only when the profile opens and the image is 32-bit, that is, four CMYK
    // bytes per pixel.
    const Transform transform = from && api.GetBPP(cmyk) == 32
                                    ? transformFor(from.get(), TYPE_CMYK_8, TYPE_BGR_8)
                                    : Transform(nullptr);
    const unsigned width = api.GetWidth(cmyk);
    const unsigned height = api.GetHeight(cmyk);
    // Without a transform nothing is allocated, and the null FiBitmap is returned at once.
    FiBitmap srgb(transform ? api.Allocate(int(width), int(height), 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                           FI_RGBA_BLUE_MASK)
                            : nullptr,
                  FiUnload{&api});
    if (!srgb)
        return srgb;
    for (unsigned y = 0; y < height; ++y)
        cmsDoTransform(transform.get(), api.GetScanLine(cmyk, int(y)), api.GetScanLine(srgb.get(), int(y)),
                       width);
    api.CloneMetadata(srgb.get(), cmyk);
    return srgb;
}
