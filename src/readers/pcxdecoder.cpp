#include "pcxdecoder.h"

#include "filebytes.h"

namespace {

constexpr qint64 kHeaderSize = 128;
constexpr qint64 kPaletteAt = 16;

// The run-length encoded bytes after the header: a byte with its two top bits set repeats the next
// byte as often as its other six bits say. Runs may carry on from one row into the next.
class PcxBytes {
public:
    PcxBytes(const QByteArray& file, bool encoded) : m_file(file), m_encoded(encoded) {}

    // The next count bytes into to; 0 where the file has ended.
    void read(quint8* to, qint64 count) {
        for (qint64 i = 0; i < count; ++i)
            to[i] = next();
    }

private:
    quint8 next() {
        if (m_repeat == 0 && m_at < m_file.size()) {
            const quint8 byte = byteAt(m_file, m_at++);
            if (!m_encoded || (byte & 0xC0) != 0xC0)
                return byte;
            m_repeat = byte & 0x3F;
            m_value = byteAt(m_file, m_at++);
        }
        if (m_repeat == 0)
            return 0;
        --m_repeat;
        return m_value;
    }

    const QByteArray& m_file;
    bool m_encoded;
    qint64 m_at = kHeaderSize;
    int m_repeat = 0;
    quint8 m_value = 0;
};

QRgb paletteColour(const QByteArray& file, int index) {
    const qint64 at = kPaletteAt + 3 * index;
    return qRgb(byteAt(file, at), byteAt(file, at + 1), byteAt(file, at + 2));
}

}  // namespace

bool isPcxOfBitPlanes(const QByteArray& head) {
    const int planes = byteAt(head, 65);
    return head.size() >= kHeaderSize && byteAt(head, 0) == 0x0A && byteAt(head, 2) <= 1 &&
           byteAt(head, 3) == 1 && planes >= 2 && planes <= 4;
}

QImage decodePcxOfBitPlanes(const QByteArray& file) {
    if (!isPcxOfBitPlanes(file))
        return {};
    const int width = littleEndian16At(file, 8) - littleEndian16At(file, 4) + 1;
    const int height = littleEndian16At(file, 10) - littleEndian16At(file, 6) + 1;
    const int planes = byteAt(file, 65);
    const qint64 bytesPerPlane = littleEndian16At(file, 66);
    QImage image = blankCanvas(width, height, false);
    if (image.isNull() || bytesPerPlane * 8 < width)
        return {};
    PcxBytes bytes(file, byteAt(file, 2) == 1);
    QByteArray row(planes * bytesPerPlane, '\0');
    auto* rowBytes = reinterpret_cast<quint8*>(row.data());
    for (int y = 0; y < height; ++y) {
        bytes.read(rowBytes, row.size());
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int index = 0;
            for (int p = 0; p < planes; ++p)
                index |= (rowBytes[p * bytesPerPlane + x / 8] >> (7 - x % 8) & 1) << p;
            line[x] = paletteColour(file, index);
        }
    }
    return image;
}
