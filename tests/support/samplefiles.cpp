/*
 * Builds sample files either byte by byte or through FreeImage and outside tools. EXIF, TIFF and
 * ICC structures are laid out at fixed offsets, PNG chunks are wrapped by pngChunk, and the BMP,
 * HEIF and camera-photo samples come from convert, heif-enc and exiftool through runTool.
 * meanDifference reads a result back through FreeImage, and pngProfile reads one by walking the
 * PNG's chunks.
 */
#include "support/samplefiles.h"

#include "jobs/imageprep.h"
#include "jobs/pngchunk.h"
#include "support/toolprocess.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

namespace {

// A minimal EXIF block: a big-endian TIFF header and one directory holding the Orientation tag.
QByteArray exifSegment(int orientation) {
    // "MM" marks big-endian data, followed by the magic 42 and a first directory at offset 8,
    // right after the header.
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);
    QByteArray entry(2 + 12 + 4, '\0');
    qToBigEndian<quint16>(1, entry.data());           // one entry
    qToBigEndian<quint16>(0x0112, entry.data() + 2);  // Orientation
    qToBigEndian<quint16>(3, entry.data() + 4);       // SHORT
    qToBigEndian<quint32>(1, entry.data() + 6);       // one value
    // A SHORT value sits left-aligned in the four-byte value field, at offset 10 of this block.
    // The last four bytes stay zero as the next-directory offset.
    qToBigEndian<quint16>(quint16(orientation), entry.data() + 10);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff + entry;
    QByteArray segment("\xff\xe1", 2);
    segment.resize(4);
    // The length counts its own two bytes but not the marker: the body is 6 + 8 + 18 = 32 bytes,
    // so 34 is written.
    qToBigEndian<quint16>(quint16(body.size() + 2), segment.data() + 2);
    return segment + body;
}

QByteArray bigEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian(quint32 value, int size) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    // Low bytes come first, so keeping size bytes keeps the value's low part: 42 at size 2 gives
    // the bytes 2A 00.
    return bytes.left(size);
}

// A directory entry of a little-endian TIFF: a value of up to four bytes is held in the entry.
QByteArray tiffEntry(quint16 tag, quint16 type, quint32 count, quint32 value) {
    return littleEndian(tag, 2) + littleEndian(type, 2) + littleEndian(count, 4) + littleEndian(value, 4);
}

}  // namespace

QByteArray smallRgbProfile() {
    QByteArray profile(164, '\0');
    // The declared size adds up: a 128-byte header, a 4-byte tag count, one 12-byte tag entry and
    // a 20-byte element at 144, which ends at 164.
    qToBigEndian<quint32>(164, profile.data());
    qToBigEndian<quint32>(0x02100000, profile.data() + 8);
    profile.replace(12, 12, "mntrRGB XYZ ");
    profile.replace(36, 4, "acsp");
    qToBigEndian<quint32>(0x0000F6D6, profile.data() + 68);  // the D50 illuminant
    qToBigEndian<quint32>(0x00010000, profile.data() + 72);
    qToBigEndian<quint32>(0x0000D32D, profile.data() + 76);
    qToBigEndian<quint32>(1, profile.data() + 128);  // one tag: the media white point
    profile.replace(132, 4, "wtpt");
    qToBigEndian<quint32>(144, profile.data() + 136);
    qToBigEndian<quint32>(20, profile.data() + 140);
    profile.replace(144, 4, "XYZ ");
    // The white point element holds its type, four zero bytes and a copy of the header's
    // illuminant, so the media white equals D50.
    profile.replace(152, 12, profile.mid(68, 12));
    return profile;
}

bool writeTiffWithExifAndProfile(const QString& path, const QByteArray& profile) {
    enum : quint16 { Short = 3, Long = 4, Undefined = 7 };
    constexpr quint32 kFirst = 8;
    constexpr int kEntries = 11;
    // The directory takes 2 + 12 * 11 + 4 bytes after the 8-byte header. That puts the EXIF
    // directory at 146, the three bit depths at 164, the six pixel bytes at 170 and the profile at
    // 176.
    const quint32 exif = kFirst + 2 + 12 * kEntries + 4;
    const quint32 depths = exif + 2 + 12 + 4;
    const quint32 pixels = depths + 6;
    const quint32 stored = pixels + 6;
    QByteArray tiff = QByteArray("II") + littleEndian(42, 2) + littleEndian(kFirst, 4);
    tiff += littleEndian(kEntries, 2);
    // The standard TIFF tags give a width of 2 and a height of 1, 8 bits in each of three samples,
    // no compression, RGB, and a single strip of one row and 6 bytes. 34665 points to the EXIF
    // directory, and 34675 holds the profile by offset.
    tiff += tiffEntry(256, Short, 1, 2) + tiffEntry(257, Short, 1, 1) + tiffEntry(258, Short, 3, depths);
    tiff += tiffEntry(259, Short, 1, 1) + tiffEntry(262, Short, 1, 2) + tiffEntry(273, Long, 1, pixels);
    tiff += tiffEntry(277, Short, 1, 3) + tiffEntry(278, Short, 1, 1) + tiffEntry(279, Long, 1, 6);
    tiff += tiffEntry(34665, Long, 1, exif) + tiffEntry(34675, Undefined, quint32(profile.size()), stored);
    tiff += littleEndian(0, 4);
    tiff += littleEndian(1, 2) + tiffEntry(36864, Undefined, 4, 0) + littleEndian(0, 4);
    // The four-byte EXIF version fits in its entry's value field, which is 8 bytes into the entry;
    // the entry starts just after the EXIF directory's two-byte count.
    tiff.replace(int(exif + 2 + 8), 4, "0230");
    tiff += littleEndian(8, 2) + littleEndian(8, 2) + littleEndian(8, 2);
    tiff += QByteArray("\xff\x00\x00\x00\x00\xff", 6) + profile;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(tiff) == tiff.size();
}

bool writeGreyPng(const QString& path, int depth, const QList<int>& samples, int transparent, int gamma) {
    QByteArray header = bigEndian32(quint32(samples.size())) + bigEndian32(1);
    header += char(depth);
    header += QByteArray(4, '\0');  // grey, deflate, no filter method, not interlaced
    // Three samples at depth 2 take 6 bits, so (6 + 7) / 8 = 1 data byte follows the filter byte.
    QByteArray row(1 + (samples.size() * depth + 7) / 8, '\0');  // filter type 0, then the packed samples
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const qsizetype bit = i * depth;
        // Samples are packed from the high bit down. At depth 2, sample 3 starts at bit 6 and is
        // shifted by 8 - 2 - 6 = 0 into the lowest bits of the first byte. Each sample must fit in
        // depth bits.
        row[1 + bit / 8] = char(quint8(row[1 + bit / 8]) | (samples[i] << (8 - depth - bit % 8)));
    }
    QByteArray png("\x89PNG\r\n\x1a\n");
    png += pngChunk("IHDR", header);
    if (gamma > 0)
        png += pngChunk("gAMA", bigEndian32(quint32(gamma)));
    if (transparent >= 0)
        png += pngChunk("tRNS", bigEndian32(quint32(transparent)).mid(2));
    png += pngChunk("IDAT", qCompress(row).mid(4));  // a zlib stream after Qt's length prefix
    png += pngChunk("IEND", {});
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
}

QList<BmpVariant> refusedBmpVariants() {
    return {
        {"v5_rgb24.bmp", {}, ""},
        {"v5_argb32.bmp", {"-alpha", "set", "-channel", "A", "-evaluate", "set", "60%", "+channel"}, ""},
        {"v5_palette4.bmp", {"-colors", "16"}, ""},
        {"v5_rle8.bmp", {"-colors", "200", "-compress", "RLE"}, ""},
        {"v3_rle8.bmp", {"-colors", "200", "-compress", "RLE"}, "BMP3:"},
    };
}

bool writeBmpVariants(const QString& source, const QString& folder, QString* error) {
    for (const BmpVariant& variant : refusedBmpVariants()) {
        const QStringList arguments =
            QStringList{source} + variant.options +
            QStringList{QLatin1String(variant.prefix) + folder + u'/' + QLatin1String(variant.name)};
        // The first tool that fails ends the loop, and the files written before it stay.
        if (!runTool("/usr/bin/convert", arguments, nullptr, error))
            return false;
    }
    return true;
}

bool writeHeif(const QString& source, const QString& target, QString* error) {
    return runTool("/usr/bin/heif-enc", {"-o", target, source}, nullptr, error);
}

bool writeJpegWithOrientation(const TestImages& images, FIBITMAP* stored, int orientation,
                              const QString& path) {
    const QByteArray jpeg = encodeInMemory(images.api(), stored, FIF_JPEG, JPEG_QUALITYSUPERB);
    // The file is opened only once the data is seen to start with the JPEG start marker. A write
    // shorter than the JPEG plus the segment counts as failure.
    QFile file(path);
    // The EXIF segment goes right after the start-of-image marker.
    return jpeg.startsWith("\xff\xd8") && file.open(QIODevice::WriteOnly) &&
           file.write(jpeg.left(2) + exifSegment(orientation) + jpeg.mid(2)) ==
               jpeg.size() + exifSegment(orientation).size();
}

double meanDifference(const TestImages& images, const QString& path, FIBITMAP* reference) {
    const FreeImageApi& api = images.api();
    const QByteArray name = QFile::encodeName(path);
    const FiBitmap loaded = images.own(api.Load(detectFormat(api, name), name.constData(), 0));
    // Both pictures are converted to 24 bits so that they compare byte for byte, whatever their
    // stored formats. Only width * 3 bytes of each scan line are read, which leaves out any
    // padding.
    const FiBitmap a = images.own(loaded ? api.ConvertTo24Bits(loaded.get()) : nullptr);
    const FiBitmap b = images.own(api.ConvertTo24Bits(reference));
    if (!a || !b || api.GetWidth(a.get()) != api.GetWidth(b.get()) ||
        api.GetHeight(a.get()) != api.GetHeight(b.get()))
        return -1;
    const int width = int(api.GetWidth(a.get()));
    const int height = int(api.GetHeight(a.get()));
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        const BYTE* p = api.GetScanLine(a.get(), y);
        const BYTE* q = api.GetScanLine(b.get(), y);
        for (int i = 0; i < width * 3; ++i)
            sum += std::abs(int(p[i]) - int(q[i]));
    }
    // A 2 x 1 pair that differs by 30 in one channel only gives 30 / 6 = 5.
    return sum / (double(width) * height * 3);
}

QByteArray pngProfile(const QString& path) {
    QFile file(path);
    const QByteArray png = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Chunks start after the 8-byte signature, and each takes 12 bytes besides its data: length,
    // type and CRC. The walk stops when fewer than 12 bytes remain.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = qsizetype(qFromBigEndian<quint32>(png.constData() + at));
        if (png.mid(at + 4, 4) == "iCCP") {
            const QByteArray body = png.mid(at + 8, length);
            // iCCP data holds the profile name, a NUL, one method byte and then the zlib stream.
            // qUncompress reads a four-byte size before the stream, so one is put in front.
            const qsizetype compressed = body.indexOf('\0') + 2;  // after the name and the method
            return qUncompress(QByteArray(4, '\xff') + body.mid(compressed));
        }
        at += 12 + length;
    }
    return {};
}

bool writeCameraPhoto(const TestImages& images, const QString& path, const QString& byteOrder, QString* error) {
    const QSize stored(40, 64);
    const FiBitmap picture = images.own(images.api().Allocate(stored.width(), stored.height(), 24, 0, 0, 0));
    for (int y = 0; y < stored.height(); ++y) {
        for (int x = 0; x < stored.width(); ++x) {
            // FreeImage's RGBQUAD lists blue, green and red in that order, so the first colour is
            // red and the second is blue.
            RGBQUAD colour = x < stored.width() / 2 ? RGBQUAD{0, 0, 255, 0} : RGBQUAD{255, 0, 0, 0};
            images.api().SetPixelColor(picture.get(), unsigned(x), unsigned(y), &colour);
        }
    }
    // exiftool edits the saved JPEG in place. The "#" makes it take the orientation as a number
    // rather than a name.
    return images.save(FIF_JPEG, picture.get(), path) &&
           runTool("/usr/bin/exiftool",
                   {"-q", "-overwrite_original", "-ExifByteOrder=" + byteOrder, "-Orientation#=6", "-Make=Acme",
                    "-Model=Acme Z1", "-DateTimeOriginal=2024:05:06 07:08:09", "-GPSLatitude=48.123456",
                    "-GPSLatitudeRef=N", "-XMP-dc:Creator=Jo Doe", "-IPTC:Keywords=holiday",
                    "-ICC_Profile<=/usr/share/color/icc/ghostscript/default_rgb.icc", path},
                   nullptr, error);
}
