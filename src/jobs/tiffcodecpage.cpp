/*
 * Opens one page of a TIFF through the codec's function pointers and holds the handle in a
 * unique_ptr whose deleter is the codec's Close.
 */
#include "jobs/tiffcodecpage.h"

namespace {

void closeNothing(void*) {}

}  // namespace

TiffCodecPage openTiffCodecPage(const FreeImageApi::TiffCodec& codec, const QByteArray& path, int index) {
    // Without Open, the result is empty, and closeNothing gives it a deleter that is never called
    // on a handle.
    if (!codec.Open)
        return TiffCodecPage(nullptr, closeNothing);
    TiffCodecPage tiff(codec.Open(path.constData(), "r"), codec.Close);
    // When the page is missing, reset closes the file that was just opened through Close.
    if (tiff && !codec.SetDirectory(tiff.get(), uint32_t(index)))
        tiff.reset();
    return tiff;
}
