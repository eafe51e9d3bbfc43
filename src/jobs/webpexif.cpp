#include "jobs/webpexif.h"

#include <QtEndian>

#include <optional>

namespace {

const QByteArray kExifPrefix("Exif\0\0", 6);
constexpr qsizetype kFileHeaderSize = 12;  // "RIFF", the size of what follows, "WEBP"
constexpr qsizetype kChunkHeaderSize = 8;  // the four-letter type and the size of the data

QByteArray littleEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

// A chunk's data is padded to an even size.
QByteArray chunk(const char* type, const QByteArray& data) {
    QByteArray bytes = QByteArray(type, 4) + littleEndian32(quint32(data.size())) + data;
    if (data.size() % 2)
        bytes.append('\0');
    return bytes;
}

// The file with the chunk at `at`, `length` bytes long with its header and padding, replaced.
QByteArray withChunkReplaced(const QByteArray& webp, qsizetype at, qsizetype length, const QByteArray& by) {
    QByteArray file = webp.left(at) + by + webp.mid(at + length);
    qToLittleEndian<quint32>(quint32(file.size() - 8), file.data() + 4);
    return file;
}

}  // namespace

// The file with its EXIF chunk's data turned by change, which returns nothing for data it leaves
// as it is; empty when nothing changed.
template <typename Change>
QByteArray withExifChanged(const QByteArray& webp, Change change) {
    if (webp.size() < kFileHeaderSize || !webp.startsWith("RIFF") || webp.mid(8, 4) != "WEBP")
        return {};
    for (qsizetype at = kFileHeaderSize; at + kChunkHeaderSize <= webp.size();) {
        const quint32 size = qFromLittleEndian<quint32>(webp.constData() + at + 4);
        if (size > quint64(webp.size() - at - kChunkHeaderSize))
            return {};
        const qsizetype length = kChunkHeaderSize + qsizetype(size) + qsizetype(size % 2);
        if (webp.mid(at, 4) == "EXIF") {
            const std::optional<QByteArray> changed = change(webp.mid(at + kChunkHeaderSize, qsizetype(size)));
            return changed ? withChunkReplaced(webp, at, length, chunk("EXIF", *changed)) : QByteArray();
        }
        at += length;
    }
    return {};
}

QByteArray webpWithTiffExif(const QByteArray& webp) {
    const QByteArray changed = withExifChanged(webp, [](const QByteArray& data) -> std::optional<QByteArray> {
        if (!data.startsWith(kExifPrefix))
            return std::nullopt;
        return data.mid(kExifPrefix.size());
    });
    return changed.isEmpty() ? webp : changed;
}

QByteArray webpWithPrefixedExif(const QByteArray& webp) {
    return withExifChanged(webp, [](const QByteArray& data) -> std::optional<QByteArray> {
        if (!data.startsWith(QByteArray("MM\0*", 4)) && !data.startsWith(QByteArray("II*\0", 4)))
            return std::nullopt;
        return kExifPrefix + data;
    });
}
