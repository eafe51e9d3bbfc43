/*
 * Holds the table of output formats offered for conversion and answers questions about a row. A
 * row is found by its position or by its command-line name. The table also gives the list's item
 * texts and tells which writers take a quality, have a lossless mode or store an ICC profile.
 * saveFlagsFor turns the user's quality into the flags passed to that row's writer.
 */
#include "jobs/outputformats.h"

#include <FreeImage.h>

namespace {

// The portable formats write binary data unless asked for plain text, whatever format id is passed,
// and pick the magic number from the image's depth; so each row prepares the depth it names
// (1-bit PBM, 8-bit grey PGM, 24-bit PPM) and the ASCII rows pass the ASCII flag.
constexpr std::array<OutputFormatRow, kOutputFormatCount> kRows{{
    {0, "BMP Windows Bitmap File", FIF_BMP, "BMP", Preparation::ExactCopy, 0, "bmp"},
    {1, "GIF Graphics Interchange Format", FIF_GIF, "GIF", Preparation::Quantize, 0, "gif"},
    {2, "ICO Windows Icon", FIF_ICO, "ICO", Preparation::Icon, 0, "ico"},
    {3, "JPG Independent JPEG Group", FIF_JPEG, "JPG", Preparation::To24Bits, 0, "jpg"},
    {4, "PBM Portable Bitmap (ASCII)", FIF_PBM, "PBM", Preparation::Bitmap1, PNM_SAVE_ASCII, "pbm"},
    {5, "PBM Portable Bitmap (BINARY)", FIF_PBMRAW, "PBM", Preparation::Bitmap1, PNM_SAVE_RAW, "pbmraw"},
    {6, "PGM Portable Graymap (ASCII)", FIF_PGM, "PGM", Preparation::Grey8, PNM_SAVE_ASCII, "pgm"},
    {7, "PGM Portable Graymap (BINARY)", FIF_PGMRAW, "PGM", Preparation::Grey8, PNM_SAVE_RAW, "pgmraw"},
    {8, "PNG Portable Network Graphics", FIF_PNG, "PNG", Preparation::ExactCopy, 0, "png"},
    {9, "PPM Portable Pixelmap (ASCII)", FIF_PPM, "PPM", Preparation::To24Bits, PNM_SAVE_ASCII, "ppm"},
    {10, "PPM Portable Pixelmap (BINARY)", FIF_PPMRAW, "PPM", Preparation::To24Bits, PNM_SAVE_RAW, "ppmraw"},
    {11, "TGA Truevision Targa files", FIF_TARGA, "TGA", Preparation::ExactCopy, 0, "tga"},
    {12, "TIF Tagged Image File Format", FIF_TIFF, "TIF", Preparation::ExactCopy, 0, "tif"},
    {13, "XPM X11 Pixmap Format", FIF_XPM, "XPM", Preparation::ExactCopy, 0, "xpm"},
    {14, "WEBP WebP image", FIF_WEBP, "WEBP", Preparation::Channels8, 0, "webp"},
    {15, "AVIF AV1 image", kAvifFormat, "AVIF", Preparation::Channels8, 0, "avif"},
}};

}  // namespace

const std::array<OutputFormatRow, kOutputFormatCount>& outputFormatRows() {
    return kRows;
}

const OutputFormatRow* outputFormatAt(int index) {
    // Each row's index field equals its position in the table, so a position and a row's index
    // agree.
    return index >= 0 && index < kOutputFormatCount ? &kRows[size_t(index)] : nullptr;
}

// The item texts come in row order, so a position in the resulting list maps back through
// outputFormatAt.
QStringList outputFormatItemTexts() {
    QStringList texts;
    for (const auto& row : kRows)
        texts << QLatin1String(row.itemText);
    return texts;
}

bool takesQuality(const OutputFormatRow& row) {
    return row.format == FIF_JPEG || row.format == FIF_WEBP || row.format == kAvifFormat;
}

bool offersLossless(const OutputFormatRow& row) {
    return row.format == FIF_WEBP || row.format == kAvifFormat;
}

bool storesIccProfile(const OutputFormatRow& row) {
    return row.format == FIF_JPEG || row.format == FIF_PNG || row.format == FIF_TIFF ||
           row.format == FIF_WEBP || row.format == kAvifFormat;
}

int saveFlagsFor(const OutputFormatRow& row, int quality) {
    // A row that takes no quality, the default 0 and any value outside 1..101 all fall back to the
    // row's own flags. Those flags are 0 for JPEG, WebP and AVIF.
    if (!takesQuality(row) || quality <= kDefaultQuality || quality > kLosslessQuality)
        return row.saveFlags;
    // Lossless on WebP becomes the library's lossless flag. On JPEG and AVIF it becomes quality
    // 100, so 101 never reaches a writer.
    if (quality == kLosslessQuality)
        return row.format == FIF_WEBP ? WEBP_LOSSLESS : 100;
    // A quality of 85, for instance, is passed as flags 85.
    return quality;
}

// A linear search over the rows. The comparison is case-sensitive, so "PNG" finds nothing while
// "png" finds row 8.
const OutputFormatRow* outputFormatNamed(const QString& shortName) {
    for (const auto& row : kRows) {
        if (shortName == QLatin1String(row.shortName))
            return &row;
    }
    return nullptr;
}
