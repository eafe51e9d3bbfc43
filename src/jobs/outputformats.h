#pragma once

#include <QStringList>

#include <array>

// What an image undergoes before it is saved in a format.
enum class Preparation {
    ExactCopy,  // the image as it is, any depth
    To24Bits,   // 24 bits per pixel
    Quantize,   // 24 bits, then Wu's colour quantization to an 8-bit palette
    Icon,       // 24 bits, bicubic rescale to exactly 32 x 32, then Wu's quantization
    Bitmap1,    // 24 bits, then black and white at mid-grey
    Grey8,      // 24 bits, then 8-bit grey
    Channels8,  // 8 bits a channel: 32 bits when the picture has alpha, else 24
};

// One row of the "Convert to" choice.
struct OutputFormatRow {
    int index;
    const char* itemText;
    int format;             // FreeImage's format identifier, or kAvifFormat
    const char* extension;  // written upper case, without its dot
    Preparation preparation;
    int saveFlags;          // the ASCII rows of the portable formats ask for plain text
    const char* shortName;  // the row's name on the command line
};

// AVIF, which the image library cannot write: the reader module's encoder writes it.
constexpr int kAvifFormat = -2;

constexpr int kOutputFormatCount = 16;

// The quality a lossy row is written at: 0 for each writer's own default, 1 to 100, or lossless.
constexpr int kDefaultQuality = 0;
constexpr int kLosslessQuality = 101;
constexpr int kTiffFormatIndex = 12;

const std::array<OutputFormatRow, kOutputFormatCount>& outputFormatRows();
// Null outside 0..15.
const OutputFormatRow* outputFormatAt(int index);
QStringList outputFormatItemTexts();
// Whether the row's writer takes a quality: JPEG, WebP and AVIF.
bool takesQuality(const OutputFormatRow& row);
// Whether the row's writer has a lossless mode: WebP and AVIF.
bool offersLossless(const OutputFormatRow& row);
// The flags the library's writer of the row gets for that quality. A lossless quality on a row
// without a lossless mode is written at the best quality.
int saveFlagsFor(const OutputFormatRow& row, int quality);
// Whether the row's writer stores an ICC profile: JPEG, PNG, TIFF, WebP and AVIF.
bool storesIccProfile(const OutputFormatRow& row);
// The row with that command-line name ("png", "pbmraw"); null when there is none.
const OutputFormatRow* outputFormatNamed(const QString& shortName);
