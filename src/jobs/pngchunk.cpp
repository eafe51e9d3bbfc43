#include "jobs/pngchunk.h"

#include <QtEndian>

namespace {

constexpr qsizetype kSignatureSize = 8;
constexpr qsizetype kChunkFrameSize = 12;  // length, type and CRC around the data

quint32 crc32Of(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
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
    for (qsizetype at = kSignatureSize; at + kChunkFrameSize <= png.size();) {
        if (png.mid(at + 4, 4) == "IDAT")
            return png.left(at) + chunk + png.mid(at);
        at += kChunkFrameSize + qsizetype(qFromBigEndian<quint32>(png.constData() + at));
    }
    return png;
}
