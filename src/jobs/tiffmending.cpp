#include "jobs/tiffmending.h"

#include "jobs/tiffcodecpage.h"
#include "jobs/tifftags.h"

#include <algorithm>
#include <vector>

namespace {

// Every pixel of the image, of channels of type Channel, four channels each, handed to mend.
template <typename Channel, typename Mend>
void forEachPixel(const FreeImageApi& api, FIBITMAP* image, Mend mend) {
    const unsigned width = api.GetWidth(image);
    for (unsigned y = 0; y < api.GetHeight(image); ++y) {
        auto* pixel = reinterpret_cast<Channel*>(api.GetScanLine(image, int(y)));
        for (unsigned x = 0; x < width; ++x, pixel += 4)
            mend(pixel);
    }
}

template <typename Channel>
Channel unpremultiplied(Channel value, Channel alpha, unsigned top) {
    return Channel(std::min<unsigned>(top, (unsigned(value) * top + alpha / 2U) / alpha));
}

template <typename Channel>
void divideByAlpha(const FreeImageApi& api, FIBITMAP* image, unsigned top, int alphaAt) {
    forEachPixel<Channel>(api, image, [top, alphaAt](Channel* pixel) {
        const Channel alpha = pixel[alphaAt];
        if (alpha == 0)
            return;
        for (int c = 0; c < 4; ++c) {
            if (c != alphaAt)
                pixel[c] = unpremultiplied(pixel[c], alpha, top);
        }
    });
}

BYTE inkToColour(BYTE ink, BYTE black) {
    return BYTE(((255 - ink) * (255 - black) + 127) / 255);
}

// The inks sit where red, green, blue and alpha would: cyan, magenta, yellow and black.
FiBitmap colourOfInks(const FreeImageApi& api, FIBITMAP* page) {
    FiBitmap inks(api.Clone(page), FiUnload{&api});
    if (!inks)
        return inks;
    forEachPixel<BYTE>(api, inks.get(), [](BYTE* pixel) {
        const BYTE black = pixel[FI_RGBA_ALPHA];
        for (int c : {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE})
            pixel[c] = inkToColour(pixel[c], black);
        pixel[FI_RGBA_ALPHA] = 0xFF;
    });
    FiBitmap colour(api.ConvertTo24Bits(inks.get()), FiUnload{&api});
    // A profile of the inks does not describe the colour made of them.
    if (colour)
        api.DestroyICCProfile(colour.get());
    return colour;
}

FiBitmap withAlphaDividedOut(const FreeImageApi& api, FIBITMAP* page) {
    FiBitmap copy(api.Clone(page), FiUnload{&api});
    if (!copy)
        return copy;
    if (api.GetImageType(page) == FIT_RGBA16)
        divideByAlpha<quint16>(api, copy.get(), 0xFFFF, 3);
    else
        divideByAlpha<BYTE>(api, copy.get(), 0xFF, FI_RGBA_ALPHA);
    return copy;
}

// The page through the codec's own RGBA reading, which gives every pixel its colour and alpha as
// stored, bottom row first as the library keeps its rows; null when the codec cannot be reached or
// does not read the page.
FiBitmap rgbaThroughCodec(const FreeImageApi& api, const QByteArray& path, int index) {
    constexpr uint32_t kWidthTag = 256;
    constexpr uint32_t kHeightTag = 257;
    constexpr int kBottomLeft = 4;
    const FreeImageApi::TiffCodec& codec = api.tiff;
    FiBitmap bitmap(nullptr, FiUnload{&api});
    const TiffCodecPage tiff = openTiffCodecPage(codec, path, index);
    uint32_t width = 0;
    uint32_t height = 0;
    if (!tiff || !codec.GetField(tiff.get(), kWidthTag, &width) ||
        !codec.GetField(tiff.get(), kHeightTag, &height))
        return bitmap;
    std::vector<uint32_t> raster(size_t(width) * height);
    if (raster.empty() ||
        !codec.ReadRGBAImageOriented(tiff.get(), width, height, raster.data(), kBottomLeft, 1))
        return bitmap;
    bitmap.reset(
        api.Allocate(int(width), int(height), 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!bitmap)
        return bitmap;
    const uint32_t* from = raster.data();
    forEachPixel<BYTE>(api, bitmap.get(), [&from](BYTE* pixel) {
        const uint32_t abgr = *from++;
        pixel[FI_RGBA_RED] = BYTE(abgr);
        pixel[FI_RGBA_GREEN] = BYTE(abgr >> 8);
        pixel[FI_RGBA_BLUE] = BYTE(abgr >> 16);
        pixel[FI_RGBA_ALPHA] = BYTE(abgr >> 24);
    });
    return bitmap;
}

bool isPlain32Bit(const FreeImageApi& api, FIBITMAP* image) {
    return api.GetImageType(image) == FIT_BITMAP && api.GetBPP(image) == 32;
}

}  // namespace

FiBitmap mendedTiffPage(const FreeImageApi& api, FIBITMAP* page, const QByteArray& path, int index) {
    const bool fourChannels = isPlain32Bit(api, page) || api.GetImageType(page) == FIT_RGBA16;
    const bool greyWithTable = api.GetImageType(page) == FIT_BITMAP && api.GetBPP(page) == 8;
    if (!fourChannels && !greyWithTable)
        return FiBitmap(nullptr, FiUnload{&api});
    const std::optional<TiffPageTags> tags = readTiffPageTags(path, index);
    if (!tags)
        return FiBitmap(nullptr, FiUnload{&api});
    // The library keeps one alpha per grey level, so a grey and alpha page is read again through
    // the codec, which keeps both samples of every pixel.
    if (greyWithTable) {
        FiBitmap rgba =
            tags->greyWithAlpha() ? rgbaThroughCodec(api, path, index) : FiBitmap(nullptr, FiUnload{&api});
        if (rgba && tags->associatedAlpha())
            divideByAlpha<BYTE>(api, rgba.get(), 0xFF, FI_RGBA_ALPHA);
        return rgba;
    }
    if (tags->separated() && tags->samplesPerPixel == 4 && isPlain32Bit(api, page))
        return colourOfInks(api, page);
    if (tags->associatedAlpha())
        return withAlphaDividedOut(api, page);
    return FiBitmap(nullptr, FiUnload{&api});
}

void restoreTiffProfile(const FreeImageApi& api, FIBITMAP* image, const QByteArray& path, int index) {
    const FIICCPROFILE* profile = api.GetICCProfile(image);
    if (!profile || profile->size == 0)
        return;
    const std::optional<TiffPageTags> tags = readTiffPageTags(path, index);
    if (!tags)
        return;
    api.DestroyICCProfile(image);
    if (!tags->iccProfile.isEmpty())
        api.CreateICCProfile(image, const_cast<char*>(tags->iccProfile.constData()),
                             long(tags->iccProfile.size()));
}

void dropUnstoredTransparency(const FreeImageApi& api, FIBITMAP* image, const QByteArray& path, int index) {
    if (api.GetBPP(image) > 8 || api.GetTransparencyCount(image) == 0)
        return;
    const std::optional<TiffPageTags> tags = readTiffPageTags(path, index);
    if (tags && tags->firstExtraSample < 0)
        api.SetTransparencyTable(image, nullptr, 0);
}
