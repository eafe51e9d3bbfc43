/*
 * Writes a PNG from a library bitmap in the chunk order IHDR, iCCP, PLTE and tRNS, bKGD, pHYs,
 * iTXt, tIME, one IDAT, IEND, each written only when it applies. encodePngAtLevel first gathers
 * the layout, profile, texts and time. If any of them is refused, or the compressor cannot be
 * made, it returns an empty array before writing anything; a failed compression later also gives
 * empty. The iCCP and IDAT chunks are written in place: a zero length and the name go first, the
 * zlib stream is compressed straight after them, and closeChunk then patches the length and
 * appends the CRC. The other chunks are built whole by pngChunk.
 */
#include "jobs/pngencoder.h"

#include "jobs/colourprofile.h"
#include "jobs/pngchunk.h"
#include "jobs/pngmetadata.h"
#include "jobs/pngrows.h"
#include "jobs/rowsharing.h"

#include <QtEndian>

#include <libdeflate.h>

#include <limits>
#include <memory>

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
// The unit byte of pHYs: 1 means the two values are pixels per metre.
constexpr quint32 kPixelsPerMetre = 1;

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, FreeCompressor>;

void appendWord(QByteArray& out, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendHalf(QByteArray& out, quint16 value) {
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

// Ends the chunk whose length and name start at from: its length filled in, its CRC appended.
void closeChunk(QByteArray& out, qsizetype from) {
    // The length counts only the data, everything after the 4-byte length and 4-byte name; e.g. a
    // chunk begun at 33 with out now 133 bytes long gets 92.
    qToBigEndian(quint32(out.size() - from - 8), out.data() + from);
    // The CRC covers the name and the data but not the length, so it starts 4 bytes past from and
    // spans size - from - 4 bytes.
    const auto* named = reinterpret_cast<const uint8_t*>(out.constData() + from + 4);
    appendWord(out, quint32(libdeflate_crc32(0, named, size_t(out.size() - from - 4))));
}

void appendChunk(QByteArray& out, const char* name, const QByteArray& data) {
    out.append(pngChunk(name, data));
}

// Compresses the data as a zlib stream onto the end of out; false when it does not fit a chunk.
bool appendCompressed(QByteArray& out, libdeflate_compressor* compressor, const uint8_t* data, size_t size) {
    // Room for the worst case is reserved in out first so the stream is written straight into the
    // chunk; out is then cut back to what was written.
    const size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    const qsizetype from = out.size();
    out.resize(from + qsizetype(bound));
    const size_t written = libdeflate_zlib_compress(compressor, data, size, out.data() + from, bound);
    out.resize(from + qsizetype(written));
    // libdeflate returns 0 when the stream did not fit the bound; a PNG chunk length may not
    // exceed 2^31 - 1, hence the qint32 limit.
    return written > 0 && written <= size_t(std::numeric_limits<qint32>::max());
}

QByteArray header(const FreeImageApi& api, FIBITMAP* image, const PngLayout& layout) {
    QByteArray data;
    appendWord(data, api.GetWidth(image));
    appendWord(data, api.GetHeight(image));
    data.append(char(layout.depth)).append(char(layout.colourType));
    data.append(3, '\0');  // deflate, adaptive filtering, no interlace
    return data;
}

void appendPalette(QByteArray& out, const FreeImageApi& api, FIBITMAP* image, const PngLayout& layout) {
    // A palette layout only comes with depth 1, 4 or 8, so PLTE holds the full 2, 16 or 256
    // entries whether or not they are used.
    const int entries = 1 << layout.depth;
    const RGBQUAD* palette = api.GetPalette(image);
    QByteArray colours;
    for (int i = 0; i < entries; ++i)
        colours.append(char(palette[i].rgbRed))
            .append(char(palette[i].rgbGreen))
            .append(char(palette[i].rgbBlue));
    appendChunk(out, "PLTE", colours);
    const int count = int(api.GetTransparencyCount(image));
    // A table longer than the palette the writer leaves out.
    if (storesTransparency(api, image) && count <= entries)
        appendChunk(out, "tRNS",
                    QByteArray(reinterpret_cast<const char*>(api.GetTransparencyTable(image)), count));
}

// The background as the library's writer stores it: the colour's 8-bit values in the colour kinds, the
// index the library gives it in a palette (0 unless an 8-bit palette holds the colour), black in grey.
void appendBackground(QByteArray& out, const FreeImageApi& api, FIBITMAP* image, const PngLayout& layout) {
    RGBQUAD colour{};
    if (!api.HasBackgroundColor(image) || !api.GetBackgroundColor(image, &colour))
        return;
    QByteArray data;
    if (layout.indexed())
        data.append(char(colour.rgbReserved));
    else if (!layout.colour())
        appendHalf(data, 0);
    else
        for (const BYTE value : {colour.rgbRed, colour.rgbGreen, colour.rgbBlue})
            appendHalf(data, value);
    appendChunk(out, "bKGD", data);
}

void appendResolution(QByteArray& out, const FreeImageApi& api, FIBITMAP* image) {
    const unsigned x = api.GetDotsPerMeterX(image);
    const unsigned y = api.GetDotsPerMeterY(image);
    // A zero on either axis means no resolution is known, so no pHYs is written.
    if (x == 0 || y == 0)
        return;
    QByteArray data;
    appendWord(data, x);
    appendWord(data, y);
    data.append(char(kPixelsPerMetre));
    appendChunk(out, "pHYs", data);
}

bool appendProfile(QByteArray& out, libdeflate_compressor* compressor, const QByteArray& profile) {
    // Written in place like IDAT: a placeholder length now, patched by closeChunk once the
    // compressed size is known.
    const qsizetype from = out.size();
    appendWord(out, 0);
    out.append("iCCP").append("Embedded Profile").append(2, '\0');  // the name's end, deflate
    // On failure out keeps a partial chunk; the caller then returns an empty array, so it is never
    // used.
    if (!appendCompressed(out, compressor, reinterpret_cast<const uint8_t*>(profile.constData()),
                          size_t(profile.size())))
        return false;
    closeChunk(out, from);
    return true;
}

void appendTexts(QByteArray& out, const QList<PngText>& texts) {
    // The five zero bytes after the keyword are its terminator, the compression flag and method,
    // and the terminators of the empty language tag and translated keyword.
    for (const PngText& text : texts) {
        // Uncompressed, no language, no translated keyword.
        appendChunk(out, "iTXt", text.keyword + QByteArray(5, '\0') + text.text);
    }
}

bool appendImageData(QByteArray& out, libdeflate_compressor* compressor, const FreeImageApi& api,
                     FIBITMAP* image, const PngLayout& layout) {
    // All rows are filtered into one buffer first, so the whole image data goes through one zlib
    // stream in a single IDAT chunk.
    const FilteredRows rows = filteredRows(api, image, layout, rowThreads());
    const qsizetype from = out.size();
    appendWord(out, 0);
    out.append("IDAT");
    if (!appendCompressed(out, compressor, rows.bytes.get(), rows.size))
        return false;
    closeChunk(out, from);
    return true;
}

}  // namespace

QByteArray encodePng(const FreeImageApi& api, FIBITMAP* image) {
    return encodePngAtLevel(api, image, kPngCompressionLevel);
}

QByteArray encodePngAtLevel(const FreeImageApi& api, FIBITMAP* image, int level) {
    // A null image gets the default layout, which is not writable, so the lookups below are
    // skipped and the result is empty.
    const PngLayout layout = image ? pngLayoutOf(api, image) : PngLayout();
    const QByteArray profile = layout.writable() ? iccProfileOf(api, image) : QByteArray();
    // nullopt here, from an unwritable layout, an empty keyword or a date in another form, makes
    // encoding give up so the library's writer is used.
    const std::optional<QList<PngText>> texts = layout.writable() ? pngTextsOf(api, image) : std::nullopt;
    const std::optional<QByteArray> time = layout.writable() ? pngTimeOf(api, image) : std::nullopt;
    // A null compressor ends in an empty result through the test below.
    const Compressor compressor(libdeflate_alloc_compressor(level));
    if (!texts || !time || !compressor || (!profile.isEmpty() && !pngTakesProfile(profile, layout.colour())))
        return {};
    // sizeof counts the string literal's terminating zero, which is not part of the signature.
    QByteArray out(kSignature, sizeof kSignature - 1);
    appendChunk(out, "IHDR", header(api, image, layout));
    if (!profile.isEmpty() && !appendProfile(out, compressor.get(), profile))
        return {};
    if (layout.indexed())
        appendPalette(out, api, image, layout);
    appendBackground(out, api, image, layout);
    appendResolution(out, api, image);
    appendTexts(out, *texts);
    // An empty time means none or one out of range: no tIME chunk.
    if (!time->isEmpty())
        appendChunk(out, "tIME", *time);
    if (!appendImageData(out, compressor.get(), api, image, layout))
        return {};
    appendChunk(out, "IEND", {});
    out.squeeze();  // the room taken for the worst case of the compression
    return out;
}
