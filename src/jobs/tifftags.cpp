/*
 * Reads a few tags of one page of a classic TIFF file directly, without the image library.
 * TiffFile checks the byte-order mark and the magic, then reads 16- and 32-bit values in the
 * file's byte order. readTiffPageTags follows the chain of directory offsets to the page and scans
 * its entries. Any failed seek or short read yields 0, which the chain treats as its end.
 */
#include "jobs/tifftags.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr quint16 kClassicMagic = 42;
// An entry is a 2-byte tag, a 2-byte type and a 4-byte count, then 4 bytes holding the value or
// its offset.
constexpr qint64 kEntrySize = 12;
constexpr int kMaxPages = 65536;  // a loop of directories ends here

enum Tag : quint16 { Photometric = 262, SamplesPerPixel = 277, ExtraSamples = 338, IccProfile = 34675 };
constexpr quint32 kMaxProfileSize = 16 * 1024 * 1024;

class TiffFile {
public:
    explicit TiffFile(const QByteArray& path) : m_file(QFile::decodeName(path)) {}

    // The offset of the first directory; 0 when the file is no classic TIFF.
    quint32 open() {
        if (!m_file.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray order = m_file.read(2);
        if (order != "II" && order != "MM")
            return 0;
        m_bigEndian = order == "MM";
        // The magic sits at offset 2 and the first directory's offset at 4; a BigTIFF's magic
        // gives 0 here.
        return u16At(2) == kClassicMagic ? u32At(4) : 0;
    }

    quint16 u16At(qint64 offset) { return quint16(valueAt(offset, 2)); }
    quint32 u32At(qint64 offset) { return valueAt(offset, 4); }
    QByteArray bytesAt(qint64 offset, quint32 size) {
        // A size over kMaxProfileSize or a failed seek gives empty bytes, and a short read gives
        // fewer bytes than asked.
        return size <= kMaxProfileSize && m_file.seek(offset) ? m_file.read(size) : QByteArray();
    }

private:
    quint32 valueAt(qint64 offset, int size) {
        if (!m_file.seek(offset))
            return 0;
        const QByteArray bytes = m_file.read(size);
        if (bytes.size() != size)
            return 0;
        if (size == 2)
            return m_bigEndian ? qFromBigEndian<quint16>(bytes.constData())
                               : qFromLittleEndian<quint16>(bytes.constData());
        return m_bigEndian ? qFromBigEndian<quint32>(bytes.constData())
                           : qFromLittleEndian<quint32>(bytes.constData());
    }

    QFile m_file;
    bool m_bigEndian = false;
};

// Every tag read here is a SHORT whose first value sits in the entry itself, or (for a list longer
// than the entry holds) at the offset the entry gives.
int firstShortOf(TiffFile& file, qint64 entry) {
    const quint32 count = file.u32At(entry + 4);
    // The four value bytes hold up to two shorts, so a count of 1 or 2 is read at entry + 8, and a
    // count of 3 or more at the offset stored there.
    return count > 2 ? file.u16At(file.u32At(entry + 8)) : file.u16At(entry + 8);
}

}  // namespace

std::optional<TiffPageTags> readTiffPageTags(const QByteArray& path, int index) {
    TiffFile file(path);
    quint32 directory = file.open();
    for (int i = 0; i < index && directory != 0 && i < kMaxPages; ++i)
        directory = file.u32At(directory + 2 + kEntrySize * file.u16At(directory));
    if (directory == 0)
        return std::nullopt;
    TiffPageTags tags;
    const quint16 entries = file.u16At(directory);
    for (quint16 i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + kEntrySize * i;
        switch (file.u16At(entry)) {
            case Photometric:
                tags.photometric = firstShortOf(file, entry);
                break;
            case SamplesPerPixel:
                tags.samplesPerPixel = firstShortOf(file, entry);
                break;
            case ExtraSamples:
                tags.firstExtraSample = firstShortOf(file, entry);
                break;
            case IccProfile: {
                const quint32 size = file.u32At(entry + 4);
                // For a profile the count is its length in bytes, always more than the four that
                // fit in the entry, so it is read from the offset; a stated size of 4 or less
                // leaves no profile.
                tags.iccProfile = size > 4 ? file.bytesAt(file.u32At(entry + 8), size) : QByteArray();
                break;
            }
            default:
                break;
        }
    }
    return tags;
}
