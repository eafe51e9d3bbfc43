/*
 * Reads a PDF's first page with poppler's command-line tools. The page size comes from pdfinfo's
 * text and is turned by the page's rotation. pdftoppm renders the page into a temporary folder,
 * and the grey image is then scanned for non-white pixels.
 */
#include "support/pdfprobe.h"

#include "support/toolprocess.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Takes the first "Page rot:" line; output without one counts as unrotated.
int firstPageRotation(const QString& info) {
    static const QRegularExpression rotation(QStringLiteral("^Page rot:\\s+(-?\\d+)"),
                                             QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = rotation.match(info);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QRect inkBox(const QImage& grey) {
    QRect box;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            // Any shade but pure white counts as ink, and each such pixel is united into the box,
            // which starts null, so a blank page keeps a null box. For example, ink at (3,5) and
            // (7,2) gives a 5 x 4 box at (3,2).
            if (line[x] != 255)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace

std::optional<QSizeF> pdfPageSizePts(const QString& pdfPath) {
    QByteArray output;
    if (!runTool(QStringLiteral("/usr/bin/pdfinfo"), {pdfPath}, &output, nullptr))
        return std::nullopt;
    const QString info = QString::fromUtf8(output);
    static const QRegularExpression size(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = size.match(info);
    if (!match.hasMatch())
        return std::nullopt;
    const QSizeF mediaBox(match.captured(1).toDouble(), match.captured(2).toDouble());
    // Rotations of 90, 270 or -90 swap width and height, but 180 does not: 270 / 90 = 3 is odd, so
    // a 612 x 792 media box is returned as 792 x 612.
    const bool quarterTurned = (firstPageRotation(info) / 90) % 2 != 0;
    return quarterTurned ? mediaBox.transposed() : mediaBox;
}

std::optional<PageInk> imageBoundingBox(const QString& pdfPath, int dpi) {
    QTemporaryDir scratch;
    const QString prefix = scratch.path() + QStringLiteral("/page");
    const QStringList arguments = {QStringLiteral("-r"),
                                   QString::number(dpi),
                                   QStringLiteral("-gray"),
                                   QStringLiteral("-aa"),
                                   QStringLiteral("no"),
                                   QStringLiteral("-aaVector"),
                                   QStringLiteral("no"),
                                   QStringLiteral("-f"),
                                   QStringLiteral("1"),
                                   QStringLiteral("-l"),
                                   QStringLiteral("1"),
                                   QStringLiteral("-singlefile"),
                                   pdfPath,
                                   prefix};
    // With -singlefile, pdftoppm writes the prefix plus ".pgm" for a grey render of page one only.
    // Anti-aliasing is off so that edges leave no grey pixels that would widen the box.
    if (!scratch.isValid() || !runTool(QStringLiteral("/usr/bin/pdftoppm"), arguments, nullptr, nullptr))
        return std::nullopt;
    const QImage page = QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
    if (page.isNull())
        return std::nullopt;
    return PageInk{inkBox(page), page.size()};
}
