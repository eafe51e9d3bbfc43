#include "jobs/exifcheck.h"

#include "jobs/tiffbytes.h"

#include <QtEndian>

namespace {

constexpr int kMaxDirectoryDepth = 4;

// Every entry of the directory at offset, its values and the directories it points to, inside the block.
// The offsets of the entries tagged wanted are added to found, when there is a list to fill.
bool directoryHolds(const TiffBytes& tiff, qint64 offset, int depth, quint16 wanted = 0,
                    QList<qint64>* found = nullptr) {
    if (depth > kMaxDirectoryDepth || !tiff.holds(offset, 2))
        return false;
    const qint64 count = tiff.u16(offset);
    if (!tiff.holds(offset + 2, 12 * count))
        return false;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 entry = offset + 2 + 12 * i;
        const quint16 tag = tiff.u16(entry);
        if (found && tag == wanted)
            *found << entry;
        const qint64 size = tiffTypeSize(tiff.u16(entry + 2)) * tiff.u32(entry + 4);
        const qint64 value = tiff.u32(entry + 8);
        if (size > 4 && !tiff.holds(value, size))
            return false;
        if (pointsToTiffDirectory(tag) && !directoryHolds(tiff, value, depth + 1, wanted, found))
            return false;
    }
    const qint64 next = offset + 2 + 12 * count;
    return !tiff.holds(next, 4) || tiff.u32(next) == 0 ||
           directoryHolds(tiff, tiff.u32(next), depth + 1, wanted, found);
}

bool exifHolds(const QByteArray& block) {
    const QByteArray bytes = block.mid(6);
    const TiffBytes tiff(bytes);
    return tiff.validHeader() && directoryHolds(tiff, tiff.u32(4), 0);
}

}  // namespace

std::optional<QList<qint64>> exifEntriesTagged(const QByteArray& tiffStructure, quint16 tag) {
    const TiffBytes tiff(tiffStructure);
    QList<qint64> found;
    if (!tiff.validHeader() || !directoryHolds(tiff, tiff.u32(4), 0, tag, &found))
        return std::nullopt;
    return found;
}

QByteArray withoutBrokenExif(const QByteArray& jpeg) {
    if (!jpeg.startsWith("\xFF\xD8"))
        return {};
    QByteArray kept = jpeg.left(2);
    bool dropped = false;
    qint64 at = 2;
    // The segments before the picture data: a marker, its length and body.
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar marker = uchar(jpeg[at + 1]);
        if (marker == 0xDA || marker == 0xD9)
            break;
        const qint64 end = at + 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
        const QByteArray body = jpeg.mid(at + 4, end - at - 4);
        if (marker == 0xE1 && body.startsWith(QByteArray("Exif\0\0", 6)) && !exifHolds(body))
            dropped = true;
        else
            kept += jpeg.mid(at, end - at);
        at = end;
    }
    return dropped ? kept + jpeg.mid(at) : QByteArray();
}
