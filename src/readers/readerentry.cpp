// The reader module's entry points: HEIF containers go to libheif, the formats of the module's own
// decoders to them, everything else to Qt's image reader and its format plugins. AVIF files are
// written through libheif.
#include "avifencoder.h"
#include "bmpdecoder.h"
#include "heifdecoder.h"
#include "pbmdecoder.h"
#include "pcxdecoder.h"
#include "readermodule.h"
#include "sgidecoder.h"
#include "tgadecoder.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>

namespace {

constexpr qint64 kHeadSize = 128;

// The first size bytes of the file, or all of it when size is negative.
QByteArray headOf(const QByteArray& path, qint64 size = kHeadSize) {
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return size < 0 ? file.readAll() : file.read(size);
}

struct OwnDecoder {
    bool (*reads)(const QByteArray& head);
    QImage (*decode)(const QByteArray& file);
};

// Formats no library of the machine reads (or reads right) in these variants; each decoder takes the
// whole file.
constexpr OwnDecoder kOwnDecoders[] = {
    {isGreyAlphaTga, decodeGreyAlphaTga},     {isSgiImage, decodeSgi},
    {isPcxOfBitPlanes, decodePcxOfBitPlanes}, {isPlainPbm, decodePlainPbm},
    {isTwoBitBmp, decodeTwoBitBmp},           {isBitFieldBmp16, decodeBitFieldBmp16},
};

// Qt's image plugins warn on standard error about every file they do not take; the jobs log what
// matters themselves, so the warnings are dropped while a file is read.
class QuietReading {
public:
    QuietReading() : m_previous(qInstallMessageHandler(drop)) {}
    ~QuietReading() { qInstallMessageHandler(m_previous); }
    QuietReading(const QuietReading&) = delete;
    QuietReading& operator=(const QuietReading&) = delete;

private:
    static void drop(QtMsgType, const QMessageLogContext&, const QString&) {}
    QtMessageHandler m_previous;
};

// A cleared image of the size and format the file announces, for the decoder to fill. Qt's decoders
// allocate without clearing and some (BMP among them) leave the rows of a short file or the pixels an
// RLE stream skips untouched: read into this image, such parts are blank in every run instead of
// carrying whatever the memory held. Null when the file announces no size or format.
QImage clearedCanvas(QImageReader& reader) {
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return {};
    QImage canvas(size, format);
    if (!canvas.isNull())
        canvas.fill(0);
    return canvas;
}

// A decoded page and the colour profile its file gives it; empty when it gives none.
struct DecodedPicture {
    QImage image;
    QByteArray profile;
};

QImage readWithQt(const QByteArray& path, int page) {
    const QuietReading quiet;
    QImageReader reader(QFile::decodeName(path));
    reader.setAutoTransform(true);
    if (page > 0 && !reader.jumpToImage(page))
        return {};
    QImage image = clearedCanvas(reader);
    if (!reader.read(&image) || image.isNull())
        return {};
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// The size bytes at data, not copied; empty when size is not above 0.
QByteArray bytesOf(const unsigned char* data, long long size) {
    return size > 0 ? QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))
                    : QByteArray();
}

DecodedPicture decode(const QByteArray& path, int page) {
    const QByteArray head = headOf(path);
    DecodedPicture picture;
    if (isHeifFile(head)) {
        if (page == 0)
            picture.image = decodeHeif(path, &picture.profile);
        return picture;
    }
    for (const OwnDecoder& own : kOwnDecoders) {
        if (own.reads(head))
            return {page == 0 ? own.decode(headOf(path, -1)) : QImage(), {}};
    }
    picture.image = readWithQt(path, page);
    picture.profile = picture.image.colorSpace().iccProfile();
    return picture;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int vantorix_read_image_v1(const char* path, int page,
                                                                  VantorixDecodedImage* out) {
    auto owner = std::make_unique<DecodedPicture>(decode(QByteArray(path), page));
    const QImage& image = owner->image;
    if (image.isNull())
        return 0;
    out->width = image.width();
    out->height = image.height();
    out->bytesPerLine = int(image.bytesPerLine());
    out->hasAlpha = image.format() == QImage::Format_ARGB32 ? 1 : 0;
    out->pixels = image.constBits();
    out->owner = owner.release();
    return 1;
}

__attribute__((visibility("default"))) int vantorix_image_profile_v1(const VantorixDecodedImage* image,
                                                                     const unsigned char** bytes,
                                                                     long long* size) {
    const QByteArray& profile = static_cast<const DecodedPicture*>(image->owner)->profile;
    if (profile.isEmpty())
        return 0;
    *bytes = reinterpret_cast<const unsigned char*>(profile.constData());
    *size = profile.size();
    return 1;
}

__attribute__((visibility("default"))) void vantorix_release_image_v1(VantorixDecodedImage* image) {
    // Takes back the image that vantorix_read_image_v1 handed over.
    std::unique_ptr<DecodedPicture>(static_cast<DecodedPicture*>(image->owner)).reset();
    image->owner = nullptr;
    image->pixels = nullptr;
}

__attribute__((visibility("default"))) int vantorix_write_avif_v4(const VantorixDecodedImage* picture,
                                                                  int quality,
                                                                  const VantorixPictureMetadata* metadata,
                                                                  VantorixEncodedFile* out) {
    const AvifMetadata carried{bytesOf(metadata->profile, metadata->profileSize),
                               bytesOf(metadata->exif, metadata->exifSize),
                               bytesOf(metadata->xmp, metadata->xmpSize)};
    auto owner = std::make_unique<QByteArray>(encodeAvif(*picture, quality, carried));
    if (owner->isEmpty())
        return 0;
    out->bytes = reinterpret_cast<const unsigned char*>(owner->constData());
    out->size = owner->size();
    out->owner = owner.release();
    return 1;
}

__attribute__((visibility("default"))) void vantorix_release_file_v1(VantorixEncodedFile* file) {
    std::unique_ptr<QByteArray>(static_cast<QByteArray*>(file->owner)).reset();
    file->owner = nullptr;
    file->bytes = nullptr;
}
}
