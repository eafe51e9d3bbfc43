/*
 * Bounds-checked readers over a byte array. A value lying partly past the end reads as 0 as a
 * whole, not just its missing bytes, and the wider values are built from the narrower ones.
 */
#include "filebytes.h"

#include <QImageReader>

quint8 byteAt(const QByteArray& data, qint64 offset) {
    return offset >= 0 && offset < data.size() ? quint8(data[offset]) : 0;
}

quint16 littleEndian16At(const QByteArray& data, qint64 offset) {
    if (offset < 0 || offset + 2 > data.size())
        return 0;
    return quint16(byteAt(data, offset) | byteAt(data, offset + 1) << 8);
}

quint32 littleEndian32At(const QByteArray& data, qint64 offset) {
    if (offset < 0 || offset + 4 > data.size())
        return 0;
    return quint32(littleEndian16At(data, offset)) | quint32(littleEndian16At(data, offset + 2)) << 16;
}

quint16 bigEndian16At(const QByteArray& data, qint64 offset) {
    if (offset < 0 || offset + 2 > data.size())
        return 0;
    return quint16(byteAt(data, offset) << 8 | byteAt(data, offset + 1));
}

quint32 bigEndian32At(const QByteArray& data, qint64 offset) {
    if (offset < 0 || offset + 4 > data.size())
        return 0;
    return quint32(bigEndian16At(data, offset)) << 16 | bigEndian16At(data, offset + 2);
}

QImage blankCanvas(int width, int height, bool alpha) {
    constexpr qint64 kBytesPerPixel = 4;
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    // allocationLimit is in megabytes, with 0 meaning no limit. With 256 MB, 8192 by 8192 at 4
    // bytes a pixel equals the limit exactly and is still allowed. The product is taken in 64 bits
    // so that large sides cannot overflow.
    if (width <= 0 || height <= 0 || (limit > 0 && qint64(width) * height * kBytesPerPixel > limit))
        return {};
    QImage canvas(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (!canvas.isNull())
        canvas.fill(0);
    return canvas;
}
