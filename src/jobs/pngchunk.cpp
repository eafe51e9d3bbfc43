/*
 * Builds PNG chunks and splices a finished chunk into an encoded PNG just ahead of its first IDAT
 * chunk. The splice walks the chunk list from the end of the signature, stepping by each chunk's
 * big-endian length plus its 12-byte frame.
 */
#include "jobs/pngchunk.h"

#include <QtEndian>

#include <libdeflate.h>

namespace {

constexpr qsizetype kSignatureSize = 8;
constexpr qsizetype kChunkFrameSize = 12;  // length, type and CRC around the data

quint32 crc32Of(const QByteArray& bytes) {
    return quint32(libdeflate_crc32(0, bytes.constData(), size_t(bytes.size())));
}

QByteArray bigEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

}  // namespace

QByteArray pngChunk(const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian32(quint32(data.size())) + typed + bigEndian32(crc32Of(typed));
}

QByteArray withChunkBeforeImageData(const QByteArray& png, const QByteArray& chunk) {
    // The loop stops once a whole frame no longer fits, so a short file or one with no IDAT comes
    // back unchanged.
    for (qsizetype at = kSignatureSize; at + kChunkFrameSize <= png.size();) {
        if (png.mid(at + 4, 4) == "IDAT")
            return png.left(at) + chunk + png.mid(at);
        at += kChunkFrameSize + qsizetype(qFromBigEndian<quint32>(png.constData() + at));
    }
    return png;
}
