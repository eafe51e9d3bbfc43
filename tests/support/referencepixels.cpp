/*
 * Gets an image's pixels from ImageMagick's convert as raw 8-bit RGBA written to standard output,
 * and compares two such buffers pixel by pixel.
 */
#include "support/referencepixels.h"

#include "support/toolprocess.h"

#include <cstdlib>

QByteArray referenceRgba(const QString& path, const QStringList& reading, QString* error) {
    QByteArray pixels;
    runTool(QStringLiteral("/usr/bin/convert"),
            QStringList{path} + reading +
                QStringList{QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("RGBA:-")},
            &pixels, error);
    return pixels;
}

QString firstDifference(const QByteArray& got, const QByteArray& want, int tolerance, bool alpha) {
    if (got.size() != want.size())
        return QStringLiteral("%1 bytes instead of %2").arg(got.size()).arg(want.size());
    for (qsizetype at = 0; at < got.size(); at += 4) {
        // A pixel that is clear in both starts at channel 3, so only its alpha is compared: got
        // (255, 0, 0, 0) and want (0, 0, 0, 0) agree. Channels 0 to 3 are red, green, blue and
        // alpha.
        const bool bothClear = alpha && got[at + 3] == 0 && want[at + 3] == 0;
        for (qsizetype c = bothClear ? 3 : 0; c < (alpha ? 4 : 3); ++c) {
            if (std::abs(int(quint8(got[at + c])) - int(quint8(want[at + c]))) > tolerance)
                return QStringLiteral("pixel %1 channel %2: %3 instead of %4")
                    .arg(at / 4)
                    .arg(c)
                    .arg(quint8(got[at + c]))
                    .arg(quint8(want[at + c]));
        }
    }
    return {};
}
