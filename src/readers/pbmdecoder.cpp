#include "pbmdecoder.h"

#include "filebytes.h"

#include <cctype>

namespace {

// Steps over white space and comments ("#" to the end of the line) from at.
qint64 skipBlanks(const QByteArray& file, qint64 at) {
    while (at < file.size()) {
        if (file[at] == '#') {
            while (at < file.size() && file[at] != '\n' && file[at] != '\r')
                ++at;
        } else if (std::isspace(quint8(file[at]))) {
            ++at;
        } else {
            break;
        }
    }
    return at;
}

// The decimal number at at (after blanks), moving at past it; -1 when there is none or it exceeds a
// picture side.
int numberAt(const QByteArray& file, qint64& at) {
    constexpr int kLargestSide = 1 << 20;
    at = skipBlanks(file, at);
    int value = -1;
    for (; at < file.size() && std::isdigit(quint8(file[at])); ++at) {
        value = std::max(value, 0) * 10 + (file[at] - '0');
        if (value > kLargestSide)
            return -1;
    }
    return value;
}

}  // namespace

bool isPlainPbm(const QByteArray& head) {
    return head.size() >= 3 && head.startsWith("P1") && std::isspace(quint8(head[2]));
}

QImage decodePlainPbm(const QByteArray& file) {
    if (!isPlainPbm(file))
        return {};
    qint64 at = 2;
    const int width = numberAt(file, at);
    const int height = numberAt(file, at);
    QImage image = blankCanvas(width, height, false);
    if (image.isNull())
        return {};
    const qint64 count = qint64(width) * height;
    for (qint64 index = 0; index < count; ++index) {
        at = skipBlanks(file, at);
        if (at >= file.size() || (file[at] != '0' && file[at] != '1'))
            break;
        const QRgb colour = file[at++] == '1' ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        reinterpret_cast<QRgb*>(image.scanLine(int(index / width)))[index % width] = colour;
    }
    return image;
}
