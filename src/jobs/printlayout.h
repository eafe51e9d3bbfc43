#pragma once

#include "jobs/prnparams.h"

#include <QSize>

// Where an image lands on a sheet, in the printer's device pixels, measured from the corner of the
// printable area. right and bottom lie one past the image: its size is right - left by bottom - top.
struct PrintRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const PrintRect&, const PrintRect&) = default;
};

// Device pixels left free around the image when "Leave borders" is on.
constexpr int kPrintBorder = 200;
// An image this many pixels wide spans the printable width at the base scale.
constexpr int kPrintBaseWidth = 640;

// Landscape only for an image wider than high with "Rotate image for best fit" on.
bool printsLandscape(QSize image, const PrnParams& params);

// The target rectangle for an image of that size on a printable area of that size (already the one
// of the orientation printsLandscape chose).
PrintRect printTarget(QSize image, QSize page, const PrnParams& params);
