#pragma once

#include "support/testimages.h"

#include <QList>
#include <QString>
#include <QStringList>

// Sample files the image library refuses or does not know, made by the tests with the common writers.

// A BMP variant written by ImageMagick's convert from a PNG.
struct BmpVariant {
    const char* name;
    QStringList options;  // between the source and the target
    const char* prefix;   // the writer ImageMagick is told to use ("" for its default, the version 5 header)
};
// Version 5 headers with 24 bits, 32 bits with alpha, a 16-colour palette and RLE8, and RLE8 under the
// old header: all refused by the image library, all valid.
QList<BmpVariant> refusedBmpVariants();
// A palette BMP with the version 4 header, shipped with the tests.
const char* const kPaletteV4Sample = "palette8_v4_header.bmp";

// Writes each variant of source (a PNG) into folder; false with a reason in error when a tool fails.
bool writeBmpVariants(const QString& source, const QString& folder, QString* error);
// HEIC (HEVC) or AVIF (AV1) by the suffix of target, from an 8-bit PNG, with libheif's encoder.
bool writeHeif(const QString& source, const QString& target, QString* error);

// The picture as a JPEG whose EXIF block records orientation (1 to 8).
bool writeJpegWithOrientation(const TestImages& images, FIBITMAP* stored, int orientation,
                              const QString& path);

// The mean difference, per channel from 0 to 255, between the picture of a file and a reference of
// the same size; a negative value when the file cannot be read or the sizes differ.
double meanDifference(const TestImages& images, const QString& path, FIBITMAP* reference);

// A grey PNG of one row holding samples at depth bits (1, 2, 4 or 8), with a tRNS chunk naming the
// transparent grey when transparent is not negative, and a gAMA chunk (gamma times 100000) when
// gamma is positive.
bool writeGreyPng(const QString& path, int depth, const QList<int>& samples, int transparent, int gamma);

// A small RGB display colour profile: its header and a white point.
QByteArray smallRgbProfile();
// The colour profile a PNG file holds in its iCCP chunk; empty when it holds none.
QByteArray pngProfile(const QString& path);
// A 2 x 1 RGB TIFF (red, blue) holding profile and an EXIF directory with its version only.
bool writeTiffWithExifAndProfile(const QString& path, const QByteArray& profile);

// A portrait photo as a phone stores it, lying on its side (40 x 64, the left half red, the right half
// blue), its EXIF in byteOrder ("II" or "MM") recording orientation 6, the camera (Acme, "Acme Z1"),
// the date taken (2024:05:06 07:08:09) and a place, with the XMP creator "Jo Doe", the IPTC keyword
// "holiday" and a colour profile. False with a reason in error when exiftool fails.
bool writeCameraPhoto(const TestImages& images, const QString& path, const QString& byteOrder, QString* error);
