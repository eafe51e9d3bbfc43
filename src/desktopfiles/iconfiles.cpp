/*
 * For each fixed pixel side, writeIconFiles makes that hicolor size folder and paints the artwork
 * into a transparent PNG of that side. It then makes the scalable folder and writes the artwork as
 * a 256-unit SVG. The first folder or file that fails stops the run, with its path put in error.
 * Files already written stay where they are.
 */
#include "desktopfiles/iconfiles.h"

#include "widgets/artwork.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace {

// Nine square sides; each names its folder "NxN", so 48 goes to hicolor/48x48/apps.
const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

QString iconPath(const QString& folder, const QString& sizeName, const QString& suffix) {
    return folder + QStringLiteral("/hicolor/") + sizeName + QStringLiteral("/apps/vantorix.") + suffix;
}

bool writePng(const QString& path, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Artwork::paintProgramIcon(painter, side);
    // The painter is ended before the save, so all of its drawing is in the image that gets
    // written.
    painter.end();
    return image.save(path, "PNG");
}

// The drawing keeps the artwork's own units: a square of 256, shown at any size.
bool writeSvg(const QString& path) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Vantorix"));
    QPainter painter;
    // begin fails when the generator cannot open its file; the result of end says whether the SVG
    // was finished.
    if (!painter.begin(&svg))
        return false;
    Artwork::paintProgramIcon(painter, 256);
    return painter.end();
}

}  // namespace

bool writeIconFiles(const QString& folder, QString* error) {
    for (int side : kSizes) {
        const QString size = QStringLiteral("%1x%1").arg(side);
        const QString path = iconPath(folder, size, QStringLiteral("png"));
        // mkpath also succeeds when the folder already exists. error is written through without a
        // check, so it must not be null.
        if (!QDir().mkpath(QFileInfo(path).path()) || !writePng(path, side)) {
            *error = QStringLiteral("cannot write ") + path;
            return false;
        }
    }
    const QString svgPath = iconPath(folder, QStringLiteral("scalable"), QStringLiteral("svg"));
    if (!QDir().mkpath(QFileInfo(svgPath).path()) || !writeSvg(svgPath)) {
        *error = QStringLiteral("cannot write ") + svgPath;
        return false;
    }
    return true;
}
