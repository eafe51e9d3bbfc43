/*
 * Reads an image file for printing with the library. A file whose content is TIFF is treated as
 * multi-page and opened page by page. Any other file is loaded whole, turned upright and made into
 * a printer picture. LocalPrintImageSource keeps the multi-page handle between look and page, so
 * page reads from the file last looked at, and release closes it. lookForPrint and pageForPrint
 * open the file anew on each call.
 */
#include "jobs/printimagesource.h"

#include "jobs/imageprep.h"
#include "jobs/orientation.h"
#include "jobs/pageimage.h"
#include "jobs/pngmending.h"
#include "jobs/printableimage.h"
#include "jobs/secondreader.h"

#include <QFile>

namespace {

// The single path loads with the format found by content, else by name, when the library reads it,
// and turns the image upright; a file the library refuses goes to the second reader.
FiBitmap loadWhole(const FreeImageApi& api, const QByteArray& path) {
    const FREE_IMAGE_FORMAT format = detectFormat(api, path);
    // An unknown format, or one the library cannot read, skips the library load and gives a null
    // image.
    FiBitmap image = format == FIF_UNKNOWN || !api.FIFSupportsReading(format)
                         ? FiBitmap(nullptr, FiUnload{&api})
                         : loadFile(api, format, path, format == FIF_PNG ? pngLoadFlags() : 0);
    // Any image the library did not give goes to the second reader.
    if (!image)
        return readRefused(api, path, 0);
    return uprightImage(api, mendLibraryReading(api, format, path, std::move(image)));
}

// The multi-page path takes the format from the name alone.
FiMultiBitmap openPages(const FreeImageApi& api, const QByteArray& path) {
    const FREE_IMAGE_FORMAT format = api.GetFIFFromFilename(path.constData());
    FIMULTIBITMAP* multi = nullptr;
    if (format == FIF_TIFF || format == FIF_ICO)
        multi = api.OpenMultiBitmap(format, path.constData(), FALSE, TRUE, FALSE, 0);
    return FiMultiBitmap(multi, FiCloseMulti{&api});
}

PrintFileLook lookAt(const FreeImageApi& api, const QByteArray& path, FiMultiBitmap& multi) {
    PrintFileLook look;
    // The kind is chosen by content, but the pages are opened by name, so a TIFF named as
    // something else reports MultiPage with opened false.
    if (detectFormat(api, path) == FIF_TIFF) {
        look.kind = PrintFileLook::Kind::MultiPage;
        multi = openPages(api, path);
        look.opened = multi != nullptr;
        // With no handle the page count stays 0, so no page is asked for.
        look.pageCount = multi ? api.GetPageCount(multi.get()) : 0;
        return look;
    }
    const FiBitmap image = loadWhole(api, path);
    if (image) {
        look.opened = true;
        look.picture = printableImage(api, image.get());
    }
    return look;
}

PrintPageLook pageOf(const FreeImageApi& api, FIMULTIBITMAP* multi, int index, const QByteArray& path) {
    PrintPageLook look;
    // No open multi-page file gives an unlocked page with a null picture.
    if (!multi)
        return look;
    const PageImage page(api, multi, index, path);
    if (page) {
        look.locked = true;
        look.picture = printableImage(api, page.get());
    }
    return look;
}

}  // namespace

LocalPrintImageSource::LocalPrintImageSource(const FreeImageApi& api)
    : m_api(api), m_multi(nullptr, FiCloseMulti{&api}) {}

PrintFileLook LocalPrintImageSource::look(const QString& path) {
    // Closes the previous file's pages first, so at most one multi-page file stays open.
    release();
    return lookAt(m_api, QFile::encodeName(path), m_multi);
}

PrintPageLook LocalPrintImageSource::page(const QString& path, int index) {
    return pageOf(m_api, m_multi.get(), index, QFile::encodeName(path));
}

void LocalPrintImageSource::release() {
    m_multi.reset();
}

PrintFileLook lookForPrint(const FreeImageApi& api, const QString& path) {
    FiMultiBitmap multi(nullptr, FiCloseMulti{&api});
    return lookAt(api, QFile::encodeName(path), multi);
}

PrintPageLook pageForPrint(const FreeImageApi& api, const QString& path, int index) {
    const QByteArray name = QFile::encodeName(path);
    // The handle closes when this call returns, so each page request reopens the file.
    const FiMultiBitmap multi = openPages(api, name);
    return pageOf(api, multi.get(), index, name);
}
