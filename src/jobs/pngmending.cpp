/*
 * Reads what the library's PNG loading leaves out or gets wrong, straight from the file.
 * pngIccProfile finds the iCCP chunk before the image data, checks its keyword and method bytes
 * and inflates the zlib stream, with a cap on both the chunk and the output size.
 * mendLowDepthGreyTransparency reads the header's depth and colour type and moves each stored
 * transparency entry to the index its grey level takes once expanded to 8 bits.
 */
#include "jobs/pngmending.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

#include <array>

namespace {

// The signature, then the header chunk's length and name, width and height: the depth follows.
constexpr qint64 kDepthOffset = 24;
constexpr int kGreyColourType = 0;
constexpr int kPaletteSize = 256;

struct PngHeader {
    int depth = 0;
    // -1 so a header that cannot be read matches no colour type.
    int colourType = -1;
};

PngHeader headerOf(const QByteArray& path) {
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(kDepthOffset))
        return {};
    const QByteArray bytes = file.read(2);
    return bytes.size() == 2 ? PngHeader{quint8(bytes[0]), quint8(bytes[1])} : PngHeader{};
}

constexpr qint64 kSignatureSize = 8;
constexpr qint64 kChunkHeadSize = 8;
constexpr qint64 kCrcSize = 4;
// Caps a chunk's declared length and the inflated size at 64 MiB, so a bad length or a stream that
// inflates very far cannot make the reads grow without bound.
constexpr qint64 kMaxProfileSize = 64 << 20;

// The data of the first chunk of that name before the image data; empty when there is none.
QByteArray chunkBeforeImageData(const QByteArray& path, const QByteArray& name) {
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(kSignatureSize))
        return {};
    for (;;) {
        const QByteArray head = file.read(kChunkHeadSize);
        if (head.size() != kChunkHeadSize)
            return {};
        const qint64 length = qFromBigEndian<quint32>(head.constData());
        const QByteArray type = head.mid(4);
        // Only chunks before the image data are searched, so the first IDAT or IEND ends the
        // search.
        if (type == "IDAT" || type == "IEND" || length > kMaxProfileSize)
            return {};
        if (type == name)
            return file.read(length);
        // Skips the data and its CRC; a failed seek or a short read at the next head ends the
        // search with nothing.
        if (!file.seek(file.pos() + length + kCrcSize))
            return {};
    }
}

QByteArray inflated(const QByteArray& data) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    QByteArray out;
    std::array<char, 16384> buffer;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    int status = Z_OK;
    // Inflates in 16 KiB steps until the stream ends, fails or the output passes the cap; only
    // Z_STREAM_END counts as success, so a capped or truncated stream gives empty.
    while (status == Z_OK && out.size() <= kMaxProfileSize) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = uInt(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer.data(), qsizetype(buffer.size() - stream.avail_out));
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

}  // namespace

QByteArray pngIccProfile(const QByteArray& path) {
    // A keyword of 1 to 79 bytes, its terminating zero, the compression method (0, deflate), the stream.
    const QByteArray chunk = chunkBeforeImageData(path, "iCCP");
    const qsizetype end = chunk.indexOf('\0');
    // end < 1 rejects both a missing terminator and an empty keyword, end + 2 > size a chunk
    // without the method byte; any method other than 0 is refused.
    if (end < 1 || end + 2 > chunk.size() || chunk[end + 1] != 0)
        return {};
    return inflated(chunk.mid(end + 2));
}

int pngLoadFlags() {
    return PNG_IGNOREGAMMA;
}

void mendLowDepthGreyTransparency(const FreeImageApi& api, FIBITMAP* image, const QByteArray& path) {
    // Only an 8-bit result with transparency can need mending; the file's header then tells
    // whether it started as grey below 8 bits.
    if (api.GetBPP(image) != 8 || api.GetTransparencyCount(image) == 0)
        return;
    const PngHeader header = headerOf(path);
    if (header.colourType != kGreyColourType || header.depth >= 8 || header.depth < 1)
        return;
    // For depth 2, top is 3 and levels 0 to 3 expand to 0, 85, 170 and 255; the stored entry for
    // level 1 moves to index 85.
    const int top = (1 << header.depth) - 1;
    // Entries past the file's own levels are dropped; every index not written below stays opaque
    // at 0xFF.
    const int count = std::min(int(api.GetTransparencyCount(image)), top + 1);
    const BYTE* stored = api.GetTransparencyTable(image);
    std::array<BYTE, kPaletteSize> expanded;
    expanded.fill(0xFF);
    for (int level = 0; level < count; ++level)
        expanded[size_t(level * 255 / top)] = stored[level];
    api.SetTransparencyTable(image, expanded.data(), kPaletteSize);
}
