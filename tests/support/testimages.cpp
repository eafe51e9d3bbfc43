/*
 * Builds test bitmaps through the run-time bound FreeImage library, writes them to files and reads
 * files back into Info records. Every bitmap handed out is wrapped by own, so it is unloaded
 * through the same bound API when its handle goes. make draws one 32-bit RGBA pattern and converts
 * it to the depth asked for. inspect returns the first entry from inspectPages, which opens TIFFs
 * as multi-page files and loads any other known format once.
 */
#include "support/testimages.h"

#include <QFile>

#include <stdexcept>

// Construction throws when no candidate library binds, so every other method can assume m_library
// is set.
TestImages::TestImages() : m_library(FreeImageLibrary::bind(FreeImageLibrary::defaultCandidates({}))) {
    if (!m_library)
        throw std::runtime_error("the FreeImage library is not installed");
}

FiBitmap TestImages::make(int width, int height, int bpp) const {
    FiBitmap rgba =
        own(api().Allocate(width, height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    for (int y = 0; y < height; ++y) {
        auto* line = api().GetScanLine(rgba.get(), y);
        for (int x = 0; x < width; ++x) {
            BYTE* px = line + 4 * x;
            // Red runs from 0 in the left column to 255 in the right one; std::max keeps a
            // one-pixel-wide image from dividing by zero. For width 5, x = 2 gives 2 * 255 / 4 =
            // 127.
            px[FI_RGBA_RED] = BYTE(x * 255 / std::max(1, width - 1));
            px[FI_RGBA_GREEN] = BYTE(y * 255 / std::max(1, height - 1));
            px[FI_RGBA_BLUE] = BYTE((x + y) % 256);
            // The top-left quarter is fully transparent; with width 8 and height 8 that is columns
            // 0 and 1 of rows 0 and 1.
            px[FI_RGBA_ALPHA] = (x < width / 4 && y < height / 4) ? 0 : 255;
        }
    }
    // Any depth but 32 returns a new converted bitmap, and rgba is unloaded on return. An unlisted
    // depth yields an empty handle, which save turns into false.
    switch (bpp) {
        case 32:
            return rgba;
        case 24:
            return own(api().ConvertTo24Bits(rgba.get()));
        case 8:
            return own(api().ConvertToGreyscale(rgba.get()));
        case 1:
            return own(api().Threshold(rgba.get(), 128));
        default:
            return own(nullptr);
    }
}

FiBitmap TestImages::makeGrey16(int width, int height) const {
    FiBitmap grey = own(api().AllocateT(FIT_UINT16, width, height, 16, 0, 0, 0));
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint16*>(api().GetScanLine(grey.get(), y));
        for (int x = 0; x < width; ++x)
            line[x] = quint16(x * 65535 / std::max(1, width - 1));
    }
    return grey;
}

namespace {

template <typename Channel>
void fillColourRamp(const FreeImageApi& api, FIBITMAP* image, int channels, double top) {
    const int width = int(api.GetWidth(image));
    const int height = int(api.GetHeight(image));
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<Channel*>(api.GetScanLine(image, y));
        for (int x = 0; x < width; ++x) {
            Channel* px = line + channels * x;
            // Channel 0 ramps with x and channel 1 with y, from 0 to top. Channel 2 holds top / 2,
            // and a fourth channel is top on the left half and top / 4 on the right. For quint16,
            // channel 2 is 32767.
            px[0] = Channel(top * x / std::max(1, width - 1));
            px[1] = Channel(top * y / std::max(1, height - 1));
            px[2] = Channel(top / 2);
            if (channels == 4)
                px[3] = Channel(x < width / 2 ? top : top / 4);
        }
    }
}

}  // namespace

FiBitmap TestImages::makeDeepColour(FREE_IMAGE_TYPE type, int width, int height) const {
    const bool alpha = type == FIT_RGBA16 || type == FIT_RGBAF;
    const bool floating = type == FIT_RGBF || type == FIT_RGBAF;
    const int channels = alpha ? 4 : 3;
    // Bits per pixel are the channel count times 32 for float types or 16 otherwise, so FIT_RGBAF
    // asks for 128 and FIT_RGB16 for 48.
    FiBitmap image = own(api().AllocateT(type, width, height, channels * (floating ? 32 : 16), 0, 0, 0));
    if (image && floating)
        fillColourRamp<float>(api(), image.get(), channels, 4.0);
    else if (image)
        fillColourRamp<quint16>(api(), image.get(), channels, 65535.0);
    return image;
}

FiBitmap TestImages::makeGreyRamp() const {
    FiBitmap image = own(api().Allocate(256, 1, 24, 0, 0, 0));
    BYTE* line = api().GetScanLine(image.get(), 0);
    for (int x = 0; x < 256; ++x)
        line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = BYTE(x);
    return image;
}

bool TestImages::save(FREE_IMAGE_FORMAT format, FIBITMAP* image, const QString& path, int flags) const {
    return image && api().Save(format, image, QFile::encodeName(path).constData(), flags);
}

bool TestImages::write(const QString& path, int width, int height, int bpp, FREE_IMAGE_FORMAT format) const {
    return save(format, make(width, height, bpp).get(), path);
}

bool TestImages::writeMultiPageTiff(const QString& path, const QList<QSize>& pages) const {
    FIMULTIBITMAP* multi =
        api().OpenMultiBitmap(FIF_TIFF, QFile::encodeName(path).constData(), TRUE, FALSE, TRUE, 0);
    if (!multi)
        return false;
    for (const QSize& size : pages)
        api().AppendPage(multi, make(size.width(), size.height(), 24).get());
    return api().CloseMultiBitmap(multi, 0);
}

TestImages::Info TestImages::inspect(const QString& path) const {
    const QList<Info> pages = inspectPages(path);
    return pages.isEmpty() ? Info{} : pages.first();
}

QList<TestImages::Info> TestImages::inspectPages(const QString& path) const {
    const QByteArray name = QFile::encodeName(path);
    FREE_IMAGE_FORMAT format = api().GetFileType(name.constData(), 16);
    if (format == FIF_UNKNOWN)
        format = api().GetFIFFromFilename(name.constData());
    auto describe = [&](FIBITMAP* b, int pages) {
        return Info{true,
                    int(api().GetWidth(b)),
                    int(api().GetHeight(b)),
                    int(api().GetBPP(b)),
                    pages,
                    api().GetImageType(b),
                    format};
    };
    QList<Info> result;
    if (format == FIF_TIFF) {
        // Opened with create off and read-only on, and closed by FiCloseMulti when multi leaves
        // scope. A page whose FiPage tests false is skipped, yet each Info still carries the full
        // page count.
        FiMultiBitmap multi(api().OpenMultiBitmap(FIF_TIFF, name.constData(), FALSE, TRUE, TRUE, 0),
                            FiCloseMulti{&api()});
        if (!multi)
            return result;
        const int count = api().GetPageCount(multi.get());
        for (int i = 0; i < count; ++i) {
            FiPage page(api(), multi.get(), i);
            if (page)
                result << describe(page.get(), count);
        }
        return result;
    }
    // An unknown format gives an empty list without a load attempt; inspect then returns a default
    // Info with loaded false.
    if (format == FIF_UNKNOWN)
        return result;
    FiBitmap image = own(api().Load(format, name.constData(), 0));
    if (image)
        result << describe(image.get(), 1);
    return result;
}
