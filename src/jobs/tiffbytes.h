#pragma once

#include <QByteArray>
#include <QtEndian>

// A TIFF structure (a TIFF file, or the bytes after "Exif\0\0"), read in its byte order. The bytes
// must outlive the reader.
class TiffBytes {
public:
    explicit TiffBytes(const QByteArray& bytes) : m_bytes(bytes), m_little(bytes.startsWith("II")) {}

    bool holds(qint64 offset, qint64 size) const {
        return offset >= 0 && size >= 0 && offset + size <= m_bytes.size();
    }
    quint16 u16(qint64 at) const {
        const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData()) + at;
        return m_little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    }
    quint32 u32(qint64 at) const {
        const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData()) + at;
        return m_little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    }
    bool validHeader() const {
        return holds(0, 8) && (m_bytes.startsWith("II") || m_bytes.startsWith("MM")) && u16(2) == 42;
    }
    bool little() const { return m_little; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    const QByteArray& m_bytes;
    bool m_little;
};

// The size of one value of a TIFF field type; 1 for the byte types and for types unknown here.
qint64 tiffTypeSize(quint16 type);
