#include "jobs/tiffexif.h"

#include "jobs/exifcheck.h"
#include "jobs/tiffbytes.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace {

constexpr qint64 kEntrySize = 12;
constexpr quint16 kMakerNote = 0x927C;  // its own offsets would point nowhere once moved
constexpr quint16 kLongType = 4;

// The tags of the block's first directory that describe the photo rather than the stored picture:
// description, camera make and model, date, artist, copyright, and the EXIF and GPS directories.
constexpr std::array<quint16, 8> kPhotoTags{
    0x010E, 0x010F, 0x0110, 0x0132, 0x013B, 0x8298, kExifDirectoryTag, kGpsDirectoryTag};

// The width of the numbers a value of the type is made of, which change their byte order.
qint64 numberWidth(quint16 type) {
    return type == 5 || type == 10 ? 4 : tiffTypeSize(type);
}

// One entry of a directory being written: its value field is already in the file's byte order.
struct Entry {
    quint16 tag;
    QByteArray bytes;  // 12 bytes
};

// Copies directories of the EXIF block to the end of the file, in the file's byte order.
class DirectoryCopier {
public:
    DirectoryCopier(const TiffBytes& from, QByteArray& file) : m_from(from), m_file(file) {}

    // The entry at offset in the block, its values (and the directory it points to) copied.
    Entry copyEntry(qint64 entry) {
        const quint16 tag = m_from.u16(entry);
        const quint16 type = m_from.u16(entry + 2);
        const quint32 count = m_from.u32(entry + 4);
        const qint64 size = tiffTypeSize(type) * count;
        QByteArray field;
        if (pointsToTiffDirectory(tag)) {
            field = number(copyDirectory(m_from.u32(entry + 8)), 4);
            return {tag, number(tag, 2) + number(kLongType, 2) + number(1, 4) + field};
        }
        const qint64 at = size > 4 ? qint64(m_from.u32(entry + 8)) : entry + 8;
        const QByteArray values = inFileOrder(m_from.bytes().mid(at, size), numberWidth(type));
        field = size > 4 ? number(append(values), 4) : values.leftJustified(4, '\0');
        return {tag, number(tag, 2) + number(type, 2) + number(count, 4) + field};
    }

    // Writes entries as a directory at the end of the file, sorted by tag; its offset.
    quint32 writeDirectory(QList<Entry> entries, quint32 next) {
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        QByteArray directory = number(quint32(entries.size()), 2);
        for (const Entry& e : entries)
            directory += e.bytes;
        return append(directory + number(next, 4));
    }

    quint32 copyDirectory(qint64 offset) {
        QList<Entry> entries;
        const quint16 count = m_from.u16(offset);
        for (quint16 i = 0; i < count; ++i) {
            if (m_from.u16(offset + 2 + kEntrySize * i) != kMakerNote)
                entries << copyEntry(offset + 2 + kEntrySize * i);
        }
        return writeDirectory(entries, 0);
    }

    QByteArray number(quint32 value, int width) const {
        QByteArray bytes(4, '\0');
        if (m_file.startsWith("II"))
            qToLittleEndian<quint32>(value, bytes.data());
        else
            qToBigEndian<quint32>(value << (8 * (4 - width)), bytes.data());
        return bytes.left(width);
    }

private:
    // At the next even offset, as every value of a TIFF file starts.
    quint32 append(const QByteArray& bytes) {
        if (m_file.size() % 2 != 0)
            m_file += '\0';
        const auto at = quint32(m_file.size());
        m_file += bytes;
        return at;
    }

    QByteArray inFileOrder(QByteArray values, qint64 width) const {
        if (m_from.little() == m_file.startsWith("II") || width < 2)
            return values;
        for (qint64 at = 0; at + width <= values.size(); at += width)
            std::reverse(values.begin() + at, values.begin() + at + width);
        return values;
    }

    const TiffBytes& m_from;
    QByteArray& m_file;
};

QList<Entry> entriesOf(const TiffBytes& tiff, qint64 directory) {
    QList<Entry> entries;
    const quint16 count = tiff.u16(directory);
    for (quint16 i = 0; i < count; ++i) {
        const qint64 at = directory + 2 + kEntrySize * i;
        entries << Entry{tiff.u16(at), tiff.bytes().mid(at, kEntrySize)};
    }
    return entries;
}

}  // namespace

QByteArray withTiffExif(const QByteArray& tiff, const QByteArray& exif) {
    const TiffBytes file(tiff);
    const TiffBytes from(exif);
    const qint64 first = file.validHeader() ? file.u32(4) : 0;
    if (!file.holds(first, 2) || !file.holds(first + 2, kEntrySize * file.u16(first) + 4) ||
        !exifEntriesTagged(exif, 0))
        return tiff;
    QList<Entry> entries = entriesOf(file, first);
    const quint32 next = file.u32(first + 2 + kEntrySize * file.u16(first));
    QByteArray result = tiff;
    DirectoryCopier copier(from, result);
    const qint64 photoDirectory = from.u32(4);
    const int stored = int(entries.size());
    for (quint16 i = 0; i < from.u16(photoDirectory); ++i) {
        const qint64 at = photoDirectory + 2 + kEntrySize * i;
        const quint16 tag = from.u16(at);
        const bool taken =
            std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.tag == tag; });
        if (!taken && std::find(kPhotoTags.begin(), kPhotoTags.end(), tag) != kPhotoTags.end())
            entries << copier.copyEntry(at);
    }
    if (entries.size() == stored)
        return tiff;
    const quint32 directory = copier.writeDirectory(entries, next);
    const QByteArray header = copier.number(directory, 4);
    result.replace(4, 4, header);
    return result;
}
