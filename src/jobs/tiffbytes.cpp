/*
 * Reads numbers from a TIFF structure in the byte order taken from its first two bytes. holds
 * checks a range against the bytes; u16 and u32 do not check, so callers test holds first.
 */
#include "jobs/tiffbytes.h"

#include <QtEndian>

bool TiffBytes::holds(qint64 offset, qint64 size) const {
    // With 8 bytes, holds(0, 8) is true and holds(4, 8) is false.
    return offset >= 0 && size >= 0 && offset + size <= m_bytes.size();
}

quint16 TiffBytes::u16(qint64 at) const {
    const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData()) + at;
    // Only a structure starting "II" reads little-endian; anything else reads big-endian.
    return m_little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
}

quint32 TiffBytes::u32(qint64 at) const {
    const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData()) + at;
    return m_little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
}

bool TiffBytes::validHeader() const {
    // The 42 is read in the structure's own order, so "II" wants bytes 2A 00 and "MM" wants 00 2A.
    return holds(0, 8) && (m_bytes.startsWith("II") || m_bytes.startsWith("MM")) && u16(2) == 42;
}

bool pointsToTiffDirectory(quint16 tag) {
    return tag == kExifDirectoryTag || tag == kGpsDirectoryTag || tag == kInteropDirectoryTag;
}

qint64 tiffTypeSize(quint16 type) {
    // The TIFF field types: 3 and 8 are 16-bit, 4, 9, 11 and 13 are 32-bit, and 5, 10 and 12 (the
    // rationals and double) are 8 bytes.
    switch (type) {
        case 3:
        case 8:
            return 2;
        case 4:
        case 9:
        case 11:
        case 13:
            return 4;
        case 5:
        case 10:
        case 12:
            return 8;
        default:
            return 1;
    }
}
