#include "jobs/imageprep.h"

#include "core/units.h"
#include "jobs/bicubicresize.h"
#include "jobs/bmpchannels.h"
#include "jobs/colourprofile.h"
#include "jobs/convparams.h"
#include "jobs/exifcheck.h"
#include "jobs/icomask.h"
#include "jobs/orientation.h"
#include "jobs/outputformats.h"
#include "jobs/pcxplanes.h"
#include "jobs/photometadata.h"
#include "jobs/pngencoder.h"
#include "jobs/pngmending.h"
#include "jobs/rowsharing.h"
#include "jobs/secondreader.h"
#include "jobs/standardbitmap.h"
#include "jobs/tgaalpha.h"
#include "jobs/webpexif.h"
#include "jobs/writerdepth.h"

#include <QFile>

#include <climits>
#include <utility>

namespace {

constexpr int kFileTypeProbeSize = 16;
constexpr int kIconSize = 32;
constexpr BYTE kMidGrey = 128;

// The bitmap writer stores each pixel's palette index as it is, while a bitmap file reads a set bit as
// black. The threshold gives black index 0, so the bits and the palette are swapped: the picture stays
// the same and black pixels are written as set bits.
void makeSetBitsBlack(const FreeImageApi& api, FIBITMAP* bitmap) {
    const unsigned pitch = api.GetPitch(bitmap);
    const unsigned height = api.GetHeight(bitmap);
    for (unsigned y = 0; y < height; ++y) {
        BYTE* line = api.GetScanLine(bitmap, int(y));
        for (unsigned i = 0; i < pitch; ++i)
            line[i] = BYTE(~line[i]);
    }
    RGBQUAD* palette = api.GetPalette(bitmap);
    std::swap(palette[0], palette[1]);
}

bool isPlain24Bit(const FreeImageApi& api, FIBITMAP* image) {
    return api.GetImageType(image) == FIT_BITMAP && api.GetBPP(image) == 24;
}

// The first size bytes of a file, or all of it when size is negative.
QByteArray headOf(const QByteArray& path, qint64 size) {
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return size < 0 ? file.readAll() : file.read(size);
}

qint64 ceilDiv(qint64 value, qint64 divisor) {
    return (value + divisor - 1) / divisor;
}

// The libjpeg scale denominator (8, 4, 2 or 1) whose decoded size still covers the boxed size.
int jpegScaleFor(QSize original, QSize boxed) {
    for (int d : {8, 4, 2}) {
        if (ceilDiv(original.width(), d) >= boxed.width() && ceilDiv(original.height(), d) >= boxed.height())
            return d;
    }
    return 1;
}

// The library's Targa writer marks its files as stored bottom row first but writes the top row first:
// the picture goes to it upside down, in a copy of its own, so that every reader sees it upright.
FiImage targaRowsForWriter(const FreeImageApi& api, FiImage image) {
    if (!image)
        return image;
    FiImage turned(FiBitmap(api.Clone(image.get()), FiUnload{&api}));
    if (!turned || !api.FlipVertical(turned.get()))
        return {};
    return turned;
}

// The TIFF writer seeks past its end to align what it writes next: a file reads the gap as zeros,
// while a memory stream keeps whatever its buffer held there. So TIFFs are written to a file and read
// back; every other writer gives the same bytes in memory as in a file.
QByteArray encodeThroughFile(const FreeImageApi& api, FIBITMAP* image, FREE_IMAGE_FORMAT format, int flags,
                             const QString& scratchFile) {
    QFile file(scratchFile);
    QByteArray bytes;
    if (api.Save(format, image, QFile::encodeName(scratchFile).constData(), flags) &&
        file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    file.remove();
    return bytes;
}

}  // namespace

ImageRecipe ImageRecipe::from(const ConvParams& params, bool preshrink) {
    return {params.KeepSize, params.TargetWidth, params.TargetHeight, params.FormatIndex,
            params.Quality,  preshrink,          params.StripMetadata};
}

FiImage FiImage::borrow(FIBITMAP* image) {
    FiImage borrowed;
    borrowed.m_image = image;
    return borrowed;
}

FREE_IMAGE_FORMAT detectFormat(const FreeImageApi& api, const QByteArray& path) {
    const FREE_IMAGE_FORMAT byContent = api.GetFileType(path.constData(), kFileTypeProbeSize);
    return byContent != FIF_UNKNOWN ? byContent : api.GetFIFFromFilename(path.constData());
}

QSize boxedSize(double width, double height, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0)
        return {};
    const double sx = boxWidth / width;
    const double sy = boxHeight / height;
    const double s = sy < sx ? sy : sx;
    const qint64 w = roundHalfEven(width * s);
    const qint64 h = roundHalfEven(height * s);
    if (w <= 0 || h <= 0 || w > INT_MAX || h > INT_MAX)
        return {};
    return QSize(int(w), int(h));
}

FiBitmap loadFile(const FreeImageApi& api, FREE_IMAGE_FORMAT format, const QByteArray& path, int flags) {
    QByteArray mended;
    if (format == FIF_JPEG) {
        mended = withoutBrokenExif(headOf(path, -1));
    } else if (format == FIF_WEBP) {
        // Read whole to look at its EXIF chunk: the library then takes the bytes already read.
        mended = headOf(path, -1);
        if (const QByteArray prefixed = webpWithPrefixedExif(mended); !prefixed.isEmpty())
            mended = prefixed;
    }
    if (mended.isEmpty())
        return FiBitmap(api.Load(format, path.constData(), flags), FiUnload{&api});
    FiMemory memory(
        api.OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(mended.constData())), DWORD(mended.size())),
        FiCloseMemory{&api});
    return FiBitmap(api.LoadFromMemory(format, memory.get(), flags), FiUnload{&api});
}

namespace {

// The library's load, upright. A JPEG scaled into a box anyway is decoded at the smallest libjpeg
// scale that still covers its boxed size; a quarter-turned picture is boxed with its sides swapped.
FiBitmap loadWithLibrary(const FreeImageApi& api, FREE_IMAGE_FORMAT format, const QByteArray& path,
                         const ImageRecipe& recipe, QSize* originalSize) {
    int flags = 0;
    QSize stored;
    QSize storedBox;
    if (format == FIF_JPEG && recipe.preshrink && !recipe.keepSize) {
        FiBitmap header = loadFile(api, FIF_JPEG, path, FIF_LOAD_NOPIXELS);
        if (header) {
            stored = QSize(int(api.GetWidth(header.get())), int(api.GetHeight(header.get())));
            const int orientation = exifOrientation(api, header.get());
            const QSize upright = uprightSize(stored, orientation);
            storedBox = uprightSize(
                boxedSize(upright.width(), upright.height(), recipe.targetWidth, recipe.targetHeight),
                orientation);
            const int d = storedBox.isValid() ? jpegScaleFor(stored, storedBox) : 1;
            // The loader picks the largest reduction whose longer side is still at least the size asked for.
            if (d > 1)
                flags = int(std::max(ceilDiv(stored.width(), d), ceilDiv(stored.height(), d))) << 16;
        }
    }
    const int formatFlags = format == FIF_PNG ? pngLoadFlags() : 0;
    FiBitmap image = loadFile(api, format, path, flags | formatFlags);
    // A decoder that reduced more than asked is not trusted: the image is decoded whole instead.
    if (image && flags != 0 &&
        (int(api.GetWidth(image.get())) < storedBox.width() ||
         int(api.GetHeight(image.get())) < storedBox.height())) {
        flags = 0;
        image = loadFile(api, format, path, formatFlags);
    }
    if (!image)
        return image;
    image = mendLibraryReading(api, format, path, std::move(image));
    if (flags == 0)
        stored = QSize(int(api.GetWidth(image.get())), int(api.GetHeight(image.get())));
    *originalSize = uprightSize(stored, exifOrientation(api, image.get()));
    return uprightImage(api, std::move(image));
}

// A CMYK JPEG with its profile, which the library would bring to RGB by the numbers alone, is read as
// CMYK again and converted from its profile to sRGB.
FiBitmap withCmykThroughProfile(const FreeImageApi& api, const QByteArray& path, FiBitmap image) {
    const QByteArray profile = iccProfileOf(api, image.get());
    if (!isCmykProfile(profile))
        return image;
    const FiBitmap cmyk = loadFile(api, FIF_JPEG, path, JPEG_CMYK);
    FiBitmap srgb = cmyk && api.GetColorType(cmyk.get()) == FIC_CMYK ? cmykInSrgb(api, cmyk.get(), profile)
                                                                     : FiBitmap(nullptr, FiUnload{&api});
    return srgb ? std::move(srgb) : std::move(image);
}

}  // namespace

FiBitmap mendLibraryReading(const FreeImageApi& api, FREE_IMAGE_FORMAT format, const QByteArray& path,
                            FiBitmap image) {
    if (format == FIF_JPEG)
        return withCmykThroughProfile(api, path, std::move(image));
    if (format == FIF_BMP && hasForeign16BitMasks(headOf(path, kBmpMaskHeaderSize))) {
        FiBitmap reread = readRefused(api, path, 0);
        return reread ? std::move(reread) : std::move(image);
    }
    if (format == FIF_BMP)
        applyBmpChannelMasks(api, image.get(), headOf(path, kBmpMaskHeaderSize));
    if (format == FIF_PNG) {
        mendLowDepthGreyTransparency(api, image.get(), path);
        attachIccProfile(api, image.get(), pngIccProfile(path));
    }
    if (format == FIF_ICO)
        return withIconMask(api, std::move(image), path);
    if (format == FIF_PCX && pcxHasBitPlanes(headOf(path, kPcxHeaderSize))) {
        FiBitmap reread = readRefused(api, path, 0);
        return reread ? std::move(reread) : std::move(image);
    }
    if (format != FIF_TARGA)
        return image;
    const bool sixteenBits = api.GetBPP(image.get()) == 16;
    const QByteArray file = headOf(path, sixteenBits ? -1 : kTgaHeaderSize);
    if (sixteenBits)
        image = withTgaAlphaBit(api, std::move(image), file);
    if (image && tgaStoredBottomUp(file))
        api.FlipVertical(image.get());
    return image;
}

FiBitmap loadSingle(const FreeImageApi& api, FREE_IMAGE_FORMAT format, const QByteArray& path,
                    const ImageRecipe& recipe, QSize* originalSize) {
    FiBitmap image = format == FIF_UNKNOWN ? FiBitmap(nullptr, FiUnload{&api})
                                           : loadWithLibrary(api, format, path, recipe, originalSize);
    if (image)
        return image;
    image = readRefused(api, path, 0);
    if (image)
        *originalSize = QSize(int(api.GetWidth(image.get())), int(api.GetHeight(image.get())));
    return image;
}

FiBitmap rescaledBicubic(const FreeImageApi& api, FIBITMAP* image, QSize size) {
    const auto rowsOf = [&](FIBITMAP* b) {
        return PixelRows24{api.GetBits(b), std::ptrdiff_t(api.GetPitch(b)), int(api.GetWidth(b)),
                           int(api.GetHeight(b))};
    };
    const PixelRows24 source = rowsOf(image);
    const bool plain24 = api.GetImageType(image) == FIT_BITMAP && api.GetBPP(image) == 24;
    if (!plain24 || size == QSize(source.width, source.height) || !size.isValid() ||
        !bicubicWeightsFit(source.width, source.height, size.width(), size.height()))
        return FiBitmap(api.Rescale(image, size.width(), size.height(), FILTER_BICUBIC), FiUnload{&api});
    FiBitmap resized(api.AllocateT(FIT_BITMAP, size.width(), size.height(), 24, 0, 0, 0), FiUnload{&api});
    if (!resized)
        return resized;
    resizeBicubic24(source, rowsOf(resized.get()), rowThreads());
    api.CloneMetadata(resized.get(), image);
    return resized;
}

FiImage resizeImage(const FreeImageApi& api, FIBITMAP* image, QSize originalSize, const ImageRecipe& recipe) {
    if (qint64(api.GetWidth(image)) * api.GetHeight(image) > kMaxConvertedPixels)
        return {};
    if (recipe.keepSize)
        return FiImage::borrow(image);
    const QSize size =
        boxedSize(originalSize.width(), originalSize.height(), recipe.targetWidth, recipe.targetHeight);
    if (!size.isValid())
        return {};
    FiBitmap rgb = isPlain24Bit(api, image) ? FiBitmap(nullptr, FiUnload{&api}) : convertTo24Bits(api, image);
    FIBITMAP* source = rgb ? rgb.get() : (isPlain24Bit(api, image) ? image : nullptr);
    if (!source)
        return {};
    FiBitmap resized = rescaledBicubic(api, source, size);
    attachIccProfile(api, resized.get(), iccProfileOf(api, image));
    return FiImage(std::move(resized));
}

namespace {

FiImage prepareAsItIs(const FreeImageApi& api, FIBITMAP* image, int formatIndex) {
    const auto own = [&](FIBITMAP* b) { return FiBitmap(b, FiUnload{&api}); };
    const OutputFormatRow* row = outputFormatAt(formatIndex);
    const Preparation preparation = row ? row->preparation : Preparation::ExactCopy;
    if (preparation == Preparation::ExactCopy) {
        const auto format = FREE_IMAGE_FORMAT(row ? row->format : FIF_BMP);
        FiImage storable = storableImage(api, image, format);
        return format == FIF_TARGA ? targaRowsForWriter(api, std::move(storable)) : std::move(storable);
    }
    if (preparation == Preparation::Channels8)
        return FiImage(convertTo8BitChannels(api, image));
    FiBitmap rgb = convertTo24Bits(api, image);
    if (!rgb)
        return {};
    switch (preparation) {
        case Preparation::Quantize:
            return FiImage(own(api.ColorQuantize(rgb.get(), FIQ_WUQUANT)));
        case Preparation::Icon: {
            FiBitmap icon = rescaledBicubic(api, rgb.get(), QSize(kIconSize, kIconSize));
            return icon ? FiImage(own(api.ColorQuantize(icon.get(), FIQ_WUQUANT))) : FiImage();
        }
        case Preparation::Bitmap1: {
            FiBitmap bitmap = own(api.Threshold(rgb.get(), kMidGrey));
            if (bitmap)
                makeSetBitsBlack(api, bitmap.get());
            return FiImage(std::move(bitmap));
        }
        case Preparation::Grey8:
            return FiImage(own(api.ConvertToGreyscale(rgb.get())));
        default:
            return FiImage(std::move(rgb));
    }
}

// The prepared image with the source's profile, when the row's writer stores one and the profile
// describes the prepared pixels; null otherwise.
FiImage preparedWithProfile(const FreeImageApi& api, FIBITMAP* image, int formatIndex,
                            const QByteArray& profile) {
    const OutputFormatRow* row = outputFormatAt(formatIndex);
    if (!row || !storesIccProfile(*row))
        return {};
    FiImage prepared = prepareAsItIs(api, image, formatIndex);
    if (!prepared || !profileDescribes(api, profile, prepared.get()))
        return {};
    attachIccProfile(api, prepared.get(), profile);
    return prepared;
}

// The prepared image of a copy of the source in sRGB. A profile that does not describe the pixels (a
// CMYK one on pictures the library has turned into RGB) goes without converting them.
FiImage preparedInSrgb(const FreeImageApi& api, FIBITMAP* image, int formatIndex, const QByteArray& profile) {
    FiBitmap srgb(api.Clone(image), FiUnload{&api});
    if (!srgb)
        return prepareAsItIs(api, image, formatIndex);
    if (!convertToSrgb(api, srgb.get(), profile))
        api.DestroyICCProfile(srgb.get());
    FiImage prepared = prepareAsItIs(api, srgb.get(), formatIndex);
    return prepared.get() == srgb.get() ? FiImage(std::move(srgb)) : std::move(prepared);
}

}  // namespace

FiImage prepareImage(const FreeImageApi& api, FIBITMAP* image, int formatIndex) {
    const QByteArray profile = iccProfileOf(api, image);
    if (profile.isEmpty())
        return prepareAsItIs(api, image, formatIndex);
    FiImage prepared = preparedWithProfile(api, image, formatIndex, profile);
    return prepared ? std::move(prepared) : preparedInSrgb(api, image, formatIndex, profile);
}

QByteArray encodeInMemory(const FreeImageApi& api, FIBITMAP* image, FREE_IMAGE_FORMAT format, int flags) {
    FiMemory memory(api.OpenMemory(nullptr, 0), FiCloseMemory{&api});
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!memory || !api.SaveToMemory(format, image, memory.get(), flags) ||
        !api.AcquireMemory(memory.get(), &data, &size))
        return {};
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QByteArray encodeTiffPage(const FreeImageApi& api, FIBITMAP* image) {
    const FiImage storable = image ? storableImage(api, image, FIF_TIFF) : FiImage();
    attachIccProfile(api, storable.get(), iccProfileOf(api, image));
    return storable ? encodeInMemory(api, storable.get(), FIF_TIFF, 0) : QByteArray();
}

namespace {

// PNG goes to the program's own encoder, which leaves to the library's writer the pictures it does not
// take; TIFF goes through a file.
QByteArray encodePrepared(const FreeImageApi& api, FIBITMAP* prepared, FREE_IMAGE_FORMAT format, int flags,
                          const QString& scratchFile) {
    if (format == FIF_TIFF)
        return encodeThroughFile(api, prepared, format, flags, scratchFile);
    QByteArray png = format == FIF_PNG ? encodePng(api, prepared) : QByteArray();
    return png.isEmpty() ? encodeInMemory(api, prepared, format, flags) : png;
}

}  // namespace

QByteArray encodeImage(const FreeImageApi& api, FIBITMAP* image, int formatIndex, int quality,
                       const QString& scratchFile) {
    const OutputFormatRow* row = outputFormatAt(formatIndex);
    const FiImage prepared = prepareImage(api, image, formatIndex);
    if (!prepared)
        return {};
    if (row && row->format == kAvifFormat)
        return api.secondReader ? api.secondReader->writeAvif(api, prepared.get(), quality)
                                : QByteArray();
    const auto format = FREE_IMAGE_FORMAT(row ? row->format : FIF_BMP);
    const int flags = row ? saveFlagsFor(*row, quality) : 0;
    return withStoredExif(api, prepared.get(), format,
                          encodePrepared(api, prepared.get(), format, flags, scratchFile));
}
