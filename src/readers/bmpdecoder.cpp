#include "bmpdecoder.h"

#include "filebytes.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr int kColours = 4;

qint32 signed32At(const QByteArray& file, qint64 offset) {
    return qint32(littleEndian32At(file, offset));
}

}  // namespace

bool isTwoBitBmp(const QByteArray& head) {
    return head.startsWith("BM") && signed32At(head, kFileHeaderSize) >= 40 &&
           littleEndian16At(head, 28) == 2 && signed32At(head, 30) == 0;
}

QImage decodeTwoBitBmp(const QByteArray& file) {
    if (!isTwoBitBmp(file))
        return {};
    const qint32 width = signed32At(file, 18);
    const qint32 storedHeight = signed32At(file, 22);
    // A negative height stores the top row first.
    const int height = storedHeight == INT32_MIN ? 0 : std::abs(storedHeight);
    QImage image = blankCanvas(width, height, false);
    if (image.isNull())
        return {};
    const qint64 paletteAt = kFileHeaderSize + signed32At(file, kFileHeaderSize);
    const qint32 used = signed32At(file, 46);
    const int colours = used > 0 && used < kColours ? used : kColours;
    QRgb palette[kColours] = {};
    for (int i = 0; i < colours; ++i) {
        const qint64 at = paletteAt + 4 * i;
        palette[i] = qRgb(byteAt(file, at + 2), byteAt(file, at + 1), byteAt(file, at));
    }
    const qint64 pixelsAt = littleEndian32At(file, 10);
    const qint64 stride = (qint64(width) * 2 + 31) / 32 * 4;
    for (int row = 0; row < height && pixelsAt + row * stride < file.size(); ++row) {
        const qint64 start = pixelsAt + row * stride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(storedHeight < 0 ? row : height - 1 - row));
        for (int x = 0; x < width; ++x)
            line[x] = palette[byteAt(file, start + x / 4) >> (6 - 2 * (x % 4)) & 3];
    }
    return image;
}
