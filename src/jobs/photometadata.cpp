/*
 * Reads, rewrites and strips the photo metadata the library attaches to an image, and adds EXIF to
 * encoded bytes whose writer left it out. Tags are found through tagOf, and their values are
 * edited in place through valueOf. setRawUpright finds the TIFF structure inside the raw EXIF
 * block and patches each orientation entry in it.
 */
#include "jobs/photometadata.h"

#include "jobs/exifcheck.h"
#include "jobs/pngchunk.h"
#include "jobs/tiffbytes.h"
#include "jobs/tiffexif.h"
#include "jobs/webpexif.h"

#include <QtEndian>

namespace {

constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kShortType = 3;
constexpr WORD kUpright = 1;
// The explicit length 6 keeps both NULs in the header; the C-string constructor would stop at the
// first NUL.
const QByteArray kExifHeader("Exif\0\0", 6);

FITAG* tagOf(const FreeImageApi& api, FREE_IMAGE_MDMODEL model, FIBITMAP* image, const char* key) {
    FITAG* tag = nullptr;
    return api.GetMetadata(model, image, key, &tag) && tag && api.GetTagValue(tag) ? tag : nullptr;
}

// The tag's value, which the image owns: every copy of an image has its own.
char* valueOf(const FreeImageApi& api, FITAG* tag) {
    return static_cast<char*>(const_cast<void*>(api.GetTagValue(tag)));
}

QByteArray bytesOf(const FreeImageApi& api, FIBITMAP* image, FREE_IMAGE_MDMODEL model, const char* key) {
    FITAG* tag = tagOf(api, model, image, key);
    return tag ? QByteArray(valueOf(api, tag), qsizetype(api.GetTagLength(tag))) : QByteArray();
}

// Where the TIFF structure of a raw EXIF block starts: behind "Exif\0\0" as JPEG files carry it, or
// at once as WebP files do; -1 when the block is neither.
qsizetype tiffStart(const QByteArray& block) {
    if (block.startsWith(kExifHeader))
        return kExifHeader.size();
    return block.startsWith(QByteArray("MM\0*", 4)) || block.startsWith(QByteArray("II*\0", 4)) ? 0 : -1;
}

// Sets every orientation entry of the raw block to upright; false when one cannot be set in place.
bool setRawUpright(const FreeImageApi& api, FITAG* raw) {
    char* block = valueOf(api, raw);
    const qsizetype size = qsizetype(api.GetTagLength(raw));
    // fromRawData wraps the tag's bytes without copying. The edits below go through the raw
    // pointer, straight into the image's own block.
    const qsizetype start = tiffStart(QByteArray::fromRawData(block, size));
    if (start < 0)
        return false;
    char* tiff = block + start;
    const QByteArray structure = QByteArray::fromRawData(tiff, size - start);
    const auto entries = exifEntriesTagged(structure, kOrientationTag);
    if (!entries)
        return false;
    const TiffBytes fields(structure);
    for (const qint64 entry : *entries) {
        // An entry holds its type at +2, its count at +4 and its value at +8. Only a single SHORT
        // can be rewritten at +8, so any other shape refuses the edit.
        if (fields.u16(entry + 2) != kShortType || fields.u32(entry + 4) != 1)
            return false;
        if (fields.little())
            qToLittleEndian<quint16>(kUpright, tiff + entry + 8);
        else
            qToBigEndian<quint16>(kUpright, tiff + entry + 8);
    }
    return true;
}

}  // namespace

void recordUpright(const FreeImageApi& api, FIBITMAP* image) {
    FITAG* orientation = tagOf(api, FIMD_EXIF_MAIN, image, "Orientation");
    // A parsed tag of type SHORT is overwritten in place; a tag of any other type is deleted
    // instead.
    if (orientation && api.GetTagType(orientation) == FIDT_SHORT)
        *reinterpret_cast<WORD*>(valueOf(api, orientation)) = kUpright;
    else if (orientation)
        api.SetMetadata(FIMD_EXIF_MAIN, image, "Orientation", nullptr);
    FITAG* raw = tagOf(api, FIMD_EXIF_RAW, image, "ExifRaw");
    // A null key clears every tag of the raw model.
    if (raw && !setRawUpright(api, raw))
        api.SetMetadata(FIMD_EXIF_RAW, image, nullptr, nullptr);
}

void removePhotoMetadata(const FreeImageApi& api, FIBITMAP* image) {
    for (const FREE_IMAGE_MDMODEL model :
         {FIMD_EXIF_MAIN, FIMD_EXIF_EXIF, FIMD_EXIF_GPS, FIMD_EXIF_MAKERNOTE, FIMD_EXIF_INTEROP,
          FIMD_EXIF_RAW, FIMD_IPTC, FIMD_XMP, FIMD_GEOTIFF})
        api.SetMetadata(model, image, nullptr, nullptr);
}

QByteArray exifOf(const FreeImageApi& api, FIBITMAP* image) {
    const QByteArray block = bytesOf(api, image, FIMD_EXIF_RAW, "ExifRaw");
    const qsizetype start = tiffStart(block);
    return start < 0 ? QByteArray() : block.mid(start);
}

QByteArray xmpOf(const FreeImageApi& api, FIBITMAP* image) {
    QByteArray packet = bytesOf(api, image, FIMD_XMP, "XMLPacket");
    // Every trailing NUL is dropped, so the packet ends at its last text byte.
    while (packet.endsWith('\0'))
        packet.chop(1);
    return packet;
}

QByteArray withStoredExif(const FreeImageApi& api, FIBITMAP* image, FREE_IMAGE_FORMAT format,
                          const QByteArray& encoded) {
    // Empty encoded bytes mean the writer refused the image; they are returned as they are,
    // without reading the EXIF.
    const QByteArray exif = encoded.isEmpty() ? QByteArray() : exifOf(api, image);
    if (exif.isEmpty())
        return encoded;
    if (format == FIF_PNG)
        return withChunkBeforeImageData(encoded, pngChunk("eXIf", exif));
    // webpWithTiffExif works from the encoded bytes alone. The exif taken above only decides
    // whether it is called.
    if (format == FIF_WEBP)
        return webpWithTiffExif(encoded);
    return format == FIF_TIFF ? withTiffExif(encoded, exif) : encoded;
}
