#include "tgadecoder.h"

#include "filebytes.h"

namespace {

constexpr qint64 kHeaderSize = 18;
constexpr int kRawGrey = 3;
constexpr int kRleGrey = 11;
constexpr quint8 kRightToLeft = 0x10;
constexpr quint8 kTopDown = 0x20;

// Where the pixels start: after the header, the image identifier and any colour map.
qint64 pixelOffset(const QByteArray& file) {
    const qint64 mapBytes =
        byteAt(file, 1) == 1 ? qint64(littleEndian16At(file, 5)) * ((byteAt(file, 7) + 7) / 8) : 0;
    return kHeaderSize + byteAt(file, 0) + mapBytes;
}

// Sets pixel number index (counted in the order the file stores them) to the grey and alpha at from;
// a pixel the file has no room for stays blank.
void put(QImage& image, qint64 index, const QByteArray& file, qint64 from, quint8 descriptor) {
    if (from + 2 > file.size())
        return;
    const int width = image.width();
    int x = int(index % width);
    int y = int(index / width);
    if (descriptor & kRightToLeft)
        x = width - 1 - x;
    if (!(descriptor & kTopDown))
        y = image.height() - 1 - y;
    const int grey = byteAt(file, from);
    const int alpha = (descriptor & 0x0F) ? byteAt(file, from + 1) : 0xFF;
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgba(grey, grey, grey, alpha);
}

}  // namespace

bool isGreyAlphaTga(const QByteArray& head) {
    const int type = byteAt(head, 2);
    return head.size() >= kHeaderSize && byteAt(head, 1) <= 1 && (type == kRawGrey || type == kRleGrey) &&
           byteAt(head, 16) == 16;
}

QImage decodeGreyAlphaTga(const QByteArray& file) {
    if (!isGreyAlphaTga(file))
        return {};
    QImage image = blankCanvas(littleEndian16At(file, 12), littleEndian16At(file, 14), true);
    if (image.isNull())
        return {};
    const quint8 descriptor = byteAt(file, 17);
    const qint64 count = qint64(image.width()) * image.height();
    const bool rle = byteAt(file, 2) == kRleGrey;
    qint64 at = pixelOffset(file);
    for (qint64 index = 0; index < count && at < file.size();) {
        const quint8 packet = rle ? byteAt(file, at++) : 0;
        const qint64 run = std::min<qint64>((packet & 0x7F) + 1, count - index);
        const bool repeat = packet & 0x80;
        for (qint64 i = 0; i < run; ++i)
            put(image, index++, file, repeat ? at : at + 2 * i, descriptor);
        at += repeat ? 2 : 2 * run;
    }
    return image;
}
