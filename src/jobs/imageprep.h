#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>
#include <QSize>

struct ConvParams;

// What the conversion does to each image, apart from where the result goes.
struct ImageRecipe {
    bool keepSize = true;
    int targetWidth = 0;
    int targetHeight = 0;
    int formatIndex = -1;   // row of the output format table
    int quality = 0;        // of the lossy rows: kDefaultQuality, 1 to 100 or kLosslessQuality
    bool preshrink = true;  // decode JPEGs at a reduced scale when they are scaled down anyway
    bool stripMetadata = false;  // no EXIF, XMP or IPTC in the outputs

    static ImageRecipe from(const ConvParams& params, bool preshrink);
};

// An image that is either borrowed from its owner or owned here.
class FiImage {
public:
    FiImage() = default;
    explicit FiImage(FiBitmap owned) : m_owned(std::move(owned)), m_image(m_owned.get()) {}
    static FiImage borrow(FIBITMAP* image);

    FIBITMAP* get() const { return m_image; }
    explicit operator bool() const { return m_image != nullptr; }

private:
    FiBitmap m_owned;
    FIBITMAP* m_image = nullptr;
};

// The format of a file by its content, else by its name.
FREE_IMAGE_FORMAT detectFormat(const FreeImageApi& api, const QByteArray& path);

// The size an image takes in the box: proportions kept, one side filling the box, halves rounded to
// even. Empty when a side rounds to no pixels or past what the library can address.
QSize boxedSize(double width, double height, int boxWidth, int boxHeight);

// The library's reading of path with the given load flags; a JPEG whose EXIF block does not hold
// together is read without that block.
FiBitmap loadFile(const FreeImageApi& api, FREE_IMAGE_FORMAT format, const QByteArray& path, int flags);

// Loads a single image (any format but TIFF), upright when it records an EXIF orientation; a file the
// library refuses (or whose format it does not know) goes to the second reader. A JPEG that will be
// scaled into a box is decoded at the smallest libjpeg scale that still leaves it at least as large as
// its boxed size; originalSize gets the upright image's own size either way.
// What the library gets wrong in a picture it has just read from path, mended: the channels of 32-bit
// BMPs by their masks, the alpha bit of 16-bit Targa pictures, Targa pictures stored bottom row first;
// PCX pictures of one bit in several planes are read by the second reader instead.
FiBitmap mendLibraryReading(const FreeImageApi& api, FREE_IMAGE_FORMAT format, const QByteArray& path,
                            FiBitmap image);
FiBitmap loadSingle(const FreeImageApi& api, FREE_IMAGE_FORMAT format, const QByteArray& path,
                    const ImageRecipe& recipe, QSize* originalSize);

// The most pixels a picture may have to be converted (16384 x 16384). Every working copy of such a
// picture, at up to 32 bits a pixel, stays within 1 GB, so a helper under its address-space cap
// converts what a job in one process converts, and a few hundred bytes claiming billions of pixels
// fail alike in both instead of filling the disk.
constexpr qint64 kMaxConvertedPixels = qint64(1) << 28;

// The picture scaled to size with the library's bicubic filter, metadata kept: for a 24-bit picture the
// bytes of the library's Rescale, computed sooner (resizeBicubic24); for any other, its Rescale.
FiBitmap rescaledBicubic(const FreeImageApi& api, FIBITMAP* image, QSize size);

// The image at its own size (the source itself), or scaled into the box from its original size
// (24 bits per pixel, bicubic). Null when no image can be made, or when the image has more than
// kMaxConvertedPixels.
FiImage resizeImage(const FreeImageApi& api, FIBITMAP* image, QSize originalSize, const ImageRecipe& recipe);

// The image as the output format's writer takes it: the image itself, or a prepared copy.
FiImage prepareImage(const FreeImageApi& api, FIBITMAP* image, int formatIndex);

// The image encoded by the library's writer into memory; empty when the writer refuses it.
QByteArray encodeInMemory(const FreeImageApi& api, FIBITMAP* image, FREE_IMAGE_FORMAT format, int flags);

// The page as the single TIFF takes it, from a helper or not: at a depth the TIFF writer stores,
// encoded as a TIFF in memory. Read back, it carries only the tags the writer stores (not, for
// instance, an IPTC record the writer cannot store whole). Empty when no such page can be made.
QByteArray encodeTiffPage(const FreeImageApi& api, FIBITMAP* image);

// The image, prepared, encoded in the row's format: the same bytes as a save of the prepared image to a
// file beside the target gives. Written in memory, or through scratchFile where the writer's memory
// output differs from its file output. Empty when the writer refuses it.
QByteArray encodeImage(const FreeImageApi& api, FIBITMAP* image, int formatIndex, int quality,
                       const QString& scratchFile);
