/*
 * Loads the reader module with dlopen on first need and calls its C entry points, to decode files
 * the image library refuses and to encode AVIF. bind resolves the symbols once. read lets the
 * module fill a DecodedPage, which gives the pixels back to the module, and toBitmap copies them
 * bottom up into a library bitmap. writeAvif goes the other way through topDownRows, passing the
 * picture's profile, EXIF and XMP, and copies the module's encoded bytes before freeing them.
 */
#include "jobs/secondreader.h"

#include "jobs/colourprofile.h"
#include "jobs/outputformats.h"
#include "jobs/photometadata.h"
#include "readers/readermodule.h"

#include <QFile>

#include <dlfcn.h>

#include <cstring>

// The lossless quality the callers pass must equal the module's own value, or the build fails
// here.
static_assert(kLosslessQuality == VANTORIX_AVIF_LOSSLESS);

namespace {

// A decoded page, given back to the module when it goes.
class DecodedPage {
public:
    explicit DecodedPage(VantorixReleaseImage release) : m_release(release) {}
    // m_image starts zeroed, so a read that filled nothing leaves owner unset and nothing is
    // handed back.
    ~DecodedPage() {
        if (m_image.owner)
            m_release(&m_image);
    }
    // A copy would hand the same image back to the module twice.
    DecodedPage(const DecodedPage&) = delete;
    DecodedPage& operator=(const DecodedPage&) = delete;

    VantorixDecodedImage* get() { return &m_image; }
    const VantorixDecodedImage& image() const { return m_image; }

private:
    VantorixReleaseImage m_release;
    VantorixDecodedImage m_image{};
};

// The library keeps its rows bottom up; the module gives them top down, 4 bytes a pixel in the
// library's own order, so a 32-bit row is copied whole and a 24-bit row drops every fourth byte.
FiBitmap toBitmap(const FreeImageApi& api, const VantorixDecodedImage& decoded) {
    // The module always gives 4 bytes a pixel; only pictures with alpha keep the fourth byte.
    const unsigned bpp = decoded.hasAlpha ? 32 : 24;
    FiBitmap bitmap(api.Allocate(decoded.width, decoded.height, int(bpp), FI_RGBA_RED_MASK,
                                 FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK),
                    FiUnload{&api});
    // A failed allocation comes back as a null bitmap, before any row is touched.
    if (!bitmap)
        return bitmap;
    for (int y = 0; y < decoded.height; ++y) {
        const unsigned char* from = decoded.pixels + qsizetype(y) * decoded.bytesPerLine;
        BYTE* to = api.GetScanLine(bitmap.get(), decoded.height - 1 - y);
        if (bpp == 32) {
            std::memcpy(to, from, size_t(decoded.width) * 4);
            continue;
        }
        for (int x = 0; x < decoded.width; ++x, from += 4, to += 3)
            std::memcpy(to, from, 3);
    }
    return bitmap;
}

// The picture's rows top down, 4 bytes a pixel in the library's order, as the module takes them. The
// image is 24 or 32 bits per pixel.
QByteArray topDownRows(const FreeImageApi& api, FIBITMAP* image) {
    const int width = int(api.GetWidth(image));
    const int height = int(api.GetHeight(image));
    // 3 for a 24-bit picture, 4 for a 32-bit one.
    const unsigned bytesPerPixel = api.GetBPP(image) / 8;
    // Filled with 0xff so that, for a 24-bit picture, the fourth byte of each pixel, which memcpy
    // leaves untouched, reads as fully opaque.
    QByteArray rows(qsizetype(width) * height * 4, char(0xff));
    for (int y = 0; y < height; ++y) {
        const BYTE* from = api.GetScanLine(image, height - 1 - y);
        char* to = rows.data() + qsizetype(y) * width * 4;
        for (int x = 0; x < width; ++x, from += bytesPerPixel, to += 4)
            std::memcpy(to, from, bytesPerPixel);
    }
    return rows;
}

}  // namespace

SecondReader::SecondReader(QString modulePath) : m_modulePath(std::move(modulePath)) {}

SecondReader::~SecondReader() {
    if (m_handle)
        dlclose(m_handle);
}

QString SecondReader::moduleIn(const QString& programFolder) {
    return programFolder + QStringLiteral("vantorix-readers.so");
}

// The module links Qt's image plugins, which cannot be unloaded safely: it stays in the process.
bool SecondReader::bind() const {
    std::call_once(m_bound, [this] {
        // RTLD_NOW makes a missing dependency fail here rather than at a later call, and
        // RTLD_NODELETE keeps the module mapped even after the destructor's dlclose.
        m_handle = dlopen(QFile::encodeName(m_modulePath).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!m_handle)
            return;
        // Only read and release are required; profile, writeAvif and releaseFile may be null and
        // are checked where they are used.
        m_read = dlsym(m_handle, VANTORIX_READ_IMAGE);
        m_release = dlsym(m_handle, VANTORIX_RELEASE_IMAGE);
        m_profile = dlsym(m_handle, VANTORIX_IMAGE_PROFILE);
        m_writeAvif = dlsym(m_handle, VANTORIX_WRITE_AVIF);
        m_releaseFile = dlsym(m_handle, VANTORIX_RELEASE_FILE);
    });
    // call_once runs the load once even when several threads read at the same time; a failed load
    // is not tried again, and every later call returns false.
    return m_read && m_release;
}

FiBitmap SecondReader::read(const FreeImageApi& api, const QByteArray& path, int page) const {
    if (!bind())
        return FiBitmap(nullptr, FiUnload{&api});
    DecodedPage decoded(reinterpret_cast<VantorixReleaseImage>(m_release));
    // On failure the read gives a null bitmap, and the DecodedPage still returns whatever the
    // module set up.
    if (!reinterpret_cast<VantorixReadImage>(m_read)(path.constData(), page, decoded.get()))
        return FiBitmap(nullptr, FiUnload{&api});
    FiBitmap bitmap = toBitmap(api, decoded.image());
    const unsigned char* profile = nullptr;
    long long size = 0;
    // profile points into the decoded page, so it is read only while decoded is alive; with no
    // profile the bitmap keeps none.
    if (bitmap && m_profile &&
        reinterpret_cast<VantorixImageProfile>(m_profile)(decoded.get(), &profile, &size))
        api.CreateICCProfile(bitmap.get(), const_cast<unsigned char*>(profile), long(size));
    return bitmap;
}

QByteArray SecondReader::writeAvif(const FreeImageApi& api, FIBITMAP* image, int quality) const {
    const unsigned bpp = api.GetBPP(image);
    // Only standard 24- and 32-bit bitmaps are encoded; other types and depths give an empty
    // result.
    if (!bind() || !m_writeAvif || !m_releaseFile || api.GetImageType(image) != FIT_BITMAP ||
        (bpp != 24 && bpp != 32))
        return {};
    const QByteArray rows = topDownRows(api, image);
    // The stride is width times 4 because topDownRows packs every pixel into 4 bytes, whatever the
    // picture's depth.
    const VantorixDecodedImage picture{int(api.GetWidth(image)),
                                       int(api.GetHeight(image)),
                                       int(api.GetWidth(image)) * 4,
                                       bpp == 32 ? 1 : 0,
                                       reinterpret_cast<const unsigned char*>(rows.constData()),
                                       nullptr};
    const QByteArray profile = iccProfileOf(api, image);
    const QByteArray exif = exifOf(api, image);
    const QByteArray xmp = xmpOf(api, image);
    // The pointers refer to the local arrays above, which live until the function returns, past
    // the encoder call.
    const VantorixPictureMetadata metadata{
        reinterpret_cast<const unsigned char*>(profile.constData()), profile.size(),
        reinterpret_cast<const unsigned char*>(exif.constData()),    exif.size(),
        reinterpret_cast<const unsigned char*>(xmp.constData()),     xmp.size()};
    VantorixEncodedFile file{};
    if (!reinterpret_cast<VantorixWriteAvif>(m_writeAvif)(&picture, quality, &metadata, &file))
        return {};
    // The bytes are copied out before the module frees its buffer.
    QByteArray bytes(reinterpret_cast<const char*>(file.bytes), qsizetype(file.size));
    reinterpret_cast<VantorixReleaseFile>(m_releaseFile)(&file);
    return bytes;
}

FiBitmap readRefused(const FreeImageApi& api, const QByteArray& path, int page) {
    return api.secondReader ? api.secondReader->read(api, path, page) : FiBitmap(nullptr, FiUnload{&api});
}
