/*
 * Converts one file in memory, as a helper does. convertAhead detects the format. It opens a TIFF
 * as a multi-page image and converts it page by page, or loads any other image once. convertPage
 * resizes each page, strips metadata when asked and encodes it, either as a TIFF page for the
 * single target or in the output format. The FileOutcome's kind and page list are what the job
 * commits later.
 */
#include "jobs/fileconversion.h"

#include "jobs/pageimage.h"
#include "jobs/photometadata.h"

#include <QFile>

namespace {

PageOutcome convertPage(const FreeImageApi& api, FIBITMAP* image, QSize originalSize,
                        const WorkRequest& request, const QString& scratchFile) {
    PageOutcome page;
    // Only called with a page or image in hand; pages that could not be locked get a default
    // outcome with locked false.
    page.locked = true;
    const FiImage resized = resizeImage(api, image, originalSize, request.recipe);
    if (!resized) {
        page.cause = noImageCause();
        return page;
    }
    if (request.recipe.stripMetadata)
        removePhotoMetadata(api, resized.get());
    page.data = request.forSingleTiff ? encodeTiffPage(api, resized.get())
                                      : encodeImage(api, resized.get(), request.recipe.formatIndex,
                                                    request.recipe.quality, scratchFile);
    // The image was made, so empty data here means the encoder gave nothing back.
    if (page.data.isEmpty())
        page.cause = writerRefusedCause();
    return page;
}

}  // namespace

FileOutcome convertAhead(const FreeImageApi& api, const WorkRequest& request, const QString& scratchFile) {
    FileOutcome outcome;
    const QByteArray path = QFile::encodeName(request.path);
    const FREE_IMAGE_FORMAT format = detectFormat(api, path);
    if (format == FIF_TIFF) {
        FiMultiBitmap multi(api.OpenMultiBitmap(FIF_TIFF, path.constData(), FALSE, TRUE, TRUE, 0),
                            FiCloseMulti{&api});
        // A TIFF that cannot be opened returns kind Unopened with no pages.
        if (!multi)
            return outcome;
        outcome.kind = FileOutcome::Kind::MultiPage;
        const int count = api.GetPageCount(multi.get());
        for (int i = 0; i < count; ++i) {
            const PageImage page(api, multi.get(), i, path);
            // A page that cannot be locked still gets an entry, so the list's positions stay equal
            // to the page indexes.
            const QSize size =
                page ? QSize(int(api.GetWidth(page.get())), int(api.GetHeight(page.get()))) : QSize();
            outcome.pages << (page ? convertPage(api, page.get(), size, request, scratchFile)
                                   : PageOutcome{});
        }
        return outcome;
    }
    QSize originalSize;
    FiBitmap image = loadSingle(api, format, path, request.recipe, &originalSize);
    // A failed load leaves the outcome Unopened with no pages.
    if (!image)
        return outcome;
    outcome.kind = FileOutcome::Kind::Single;
    outcome.pages << convertPage(api, image.get(), originalSize, request, scratchFile);
    return outcome;
}
