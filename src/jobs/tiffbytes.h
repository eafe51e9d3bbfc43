#pragma once

#include <QByteArray>

// A TIFF structure (a TIFF file, or the bytes after "Exif\0\0"), read in its byte order. The bytes
// must outlive the reader; every offset read must lie inside them (holds).
class TiffBytes {
public:
    explicit TiffBytes(const QByteArray& bytes) : m_bytes(bytes), m_little(bytes.startsWith("II")) {}

    bool holds(qint64 offset, qint64 size) const;
    quint16 u16(qint64 at) const;
    quint32 u32(qint64 at) const;
    // "II" or "MM", then 42.
    bool validHeader() const;
    bool little() const { return m_little; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    const QByteArray& m_bytes;
    bool m_little;
};

// The size of one value of a TIFF field type; 1 for the byte types and for types unknown here.
qint64 tiffTypeSize(quint16 type);

// The tags whose value is the offset of a further directory: EXIF, GPS and interoperability.
inline constexpr quint16 kExifDirectoryTag = 0x8769;
inline constexpr quint16 kGpsDirectoryTag = 0x8825;
inline constexpr quint16 kInteropDirectoryTag = 0xA005;
bool pointsToTiffDirectory(quint16 tag);
