#pragma once

#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

// What the first page of a PDF looks like, read with poppler's pdfinfo and pdftoppm.

// The first page's size in points as it is shown, its rotation applied (landscape: width > height).
std::optional<QSizeF> pdfPageSizePts(const QString& pdfPath);

struct PageInk {
    QRect box;   // bounding box of the non-white pixels; null when the page is blank
    QSize page;  // the whole page in pixels
};

// Renders the first page in grey at dpi, without anti-aliasing, and finds where something was drawn.
std::optional<PageInk> imageBoundingBox(const QString& pdfPath, int dpi);
