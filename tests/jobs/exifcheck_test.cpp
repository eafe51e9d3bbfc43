// EXIF blocks of JPEG files that the image library may read, and those it must not see.
#include "jobs/exifcheck.h"

#include <QList>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray u16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray u32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

struct Entry {
    quint16 tag, type;
    quint32 count, value;
};

// A little-endian TIFF structure: one directory at offset 8 that claims count entries and holds
// those given, then data.
QByteArray tiff(int count, const QList<Entry>& entries, const QByteArray& data = {}) {
    QByteArray t = QByteArray("II*\0", 4) + u32(8) + u16(quint16(count));
    for (const Entry& e : entries)
        t += u16(e.tag) + u16(e.type) + u32(e.count) + u32(e.value);
    return t + u32(0) + data;
}

const QByteArray kStart("\xFF\xD8", 2);
const QByteArray kPicture("\xFF\xDA\x00\x04..picture", 13);

QByteArray jpegWithExif(const QByteArray& tiffBytes) {
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiffBytes;
    QByteArray length(2, '\0');
    qToBigEndian(quint16(body.size() + 2), length.data());
    return kStart + QByteArray("\xFF\xE1", 2) + length + body + kPicture;
}

TEST(ExifCheck, ABlockThatHoldsTogetherIsKeptAndAnyOtherIsLeftOut) {
    // The one directory sits at 8 and holds one entry: its data begins at 26.
    const struct {
        const char* what;
        QByteArray tiff;
        bool holds;
    } cases[] = {
        {"orientation", tiff(1, {{0x112, 3, 1, 6}}), true},
        {"a text inside the block", tiff(1, {{0x10F, 2, 6, 26}}, QByteArray("Canon\0", 6)), true},
        {"more entries than the block holds", tiff(40, {{0x112, 3, 1, 6}}), false},
        {"a text past the end", tiff(1, {{0x10F, 2, 40, 26}}, QByteArray("Canon\0", 6)), false},
        {"an EXIF directory past the end", tiff(1, {{0x8769, 4, 1, 5000}}), false},
        {"an EXIF directory that is itself", tiff(1, {{0x8769, 4, 1, 8}}), false},
        {"no TIFF header", QByteArray("XX*\0", 4) + u32(8), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray read = withoutBrokenExif(jpegWithExif(c.tiff));
        EXPECT_EQ(read, c.holds ? QByteArray() : kStart + kPicture);
    }
    EXPECT_TRUE(withoutBrokenExif(kStart + kPicture).isEmpty());
}

}  // namespace
