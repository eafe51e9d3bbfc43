#include "sgidecoder.h"

#include "filebytes.h"

#include <vector>

namespace {

constexpr quint16 kMagic = 474;
constexpr qint64 kHeaderSize = 512;

struct SgiLayout {
    bool rle = false;
    int bytesPerSample = 1;
    int width = 0;
    int height = 0;
    int channels = 1;  // those stored; only the first four are read
};

SgiLayout layoutOf(const QByteArray& file) {
    SgiLayout layout;
    layout.rle = byteAt(file, 2) == 1;
    layout.bytesPerSample = byteAt(file, 3);
    const int dimensions = bigEndian16At(file, 4);
    layout.width = bigEndian16At(file, 6);
    layout.height = dimensions < 2 ? 1 : bigEndian16At(file, 8);
    layout.channels = dimensions < 3 ? 1 : bigEndian16At(file, 10);
    return layout;
}

quint16 sampleAt(const QByteArray& file, qint64 offset, int bytesPerSample) {
    return bytesPerSample == 2 ? bigEndian16At(file, offset) : byteAt(file, offset);
}

// One row of one channel, run-length encoded: a counter sample whose top bit says whether that many
// samples follow as they are or the next sample repeats that many times; a count of 0 ends the row.
void unpackRow(const QByteArray& file, qint64 at, int bytesPerSample, std::vector<quint16>& row) {
    const size_t width = row.size();
    for (size_t x = 0; x < width && at < file.size();) {
        const quint16 counter = sampleAt(file, at, bytesPerSample);
        at += bytesPerSample;
        const size_t count = std::min<size_t>(counter & 0x7F, width - x);
        if (count == 0)
            return;
        const bool literal = counter & 0x80;
        for (size_t i = 0; i < count; ++i, ++x)
            row[x] = sampleAt(file, literal ? at + qint64(i) * bytesPerSample : at, bytesPerSample);
        at += literal ? qint64(counter & 0x7F) * bytesPerSample : bytesPerSample;
    }
}

// Row y (counted from the bottom, as the file stores them) of channel c, its samples scaled to 8 bits.
void readRow(const QByteArray& file, const SgiLayout& layout, int y, int c, std::vector<quint16>& row) {
    std::fill(row.begin(), row.end(), 0);
    const qint64 index = qint64(c) * layout.height + y;
    if (layout.rle) {
        // A row that would start inside the header is missing.
        const qint64 start = bigEndian32At(file, kHeaderSize + 4 * index);
        if (start >= kHeaderSize)
            unpackRow(file, start, layout.bytesPerSample, row);
    } else {
        const qint64 start = kHeaderSize + index * layout.width * layout.bytesPerSample;
        for (size_t x = 0; x < row.size(); ++x)
            row[x] = sampleAt(file, start + qint64(x) * layout.bytesPerSample, layout.bytesPerSample);
    }
    if (layout.bytesPerSample == 2) {
        for (quint16& sample : row)
            sample = quint16((sample * 255U + 32767U) / 65535U);
    }
}

}  // namespace

bool isSgiImage(const QByteArray& head) {
    const int bytesPerSample = byteAt(head, 3);
    return bigEndian16At(head, 0) == kMagic && byteAt(head, 2) <= 1 &&
           (bytesPerSample == 1 || bytesPerSample == 2) && bigEndian16At(head, 4) >= 1 &&
           bigEndian16At(head, 4) <= 3;
}

QImage decodeSgi(const QByteArray& file) {
    if (!isSgiImage(file))
        return {};
    const SgiLayout layout = layoutOf(file);
    const int channels = std::min(layout.channels, 4);
    if (channels < 1)
        return {};
    const bool alpha = channels == 2 || channels == 4;
    QImage image = blankCanvas(layout.width, layout.height, alpha);
    if (image.isNull())
        return {};
    std::vector<std::vector<quint16>> rows(4, std::vector<quint16>(size_t(layout.width)));
    for (int y = 0; y < layout.height; ++y) {
        for (int c = 0; c < channels; ++c)
            readRow(file, layout, y, c, rows[size_t(c)]);
        // Grey is both the colour channels; the alpha follows the colour.
        const auto& red = rows[0];
        const auto& green = rows[channels < 3 ? 0 : 1];
        const auto& blue = rows[channels < 3 ? 0 : 2];
        const auto* opacity = alpha ? &rows[size_t(channels - 1)] : nullptr;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(layout.height - 1 - y));
        for (size_t x = 0; x < size_t(layout.width); ++x)
            line[x] = qRgba(red[x], green[x], blue[x], opacity ? (*opacity)[x] : 0xFF);
    }
    return image;
}
