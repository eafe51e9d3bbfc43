#include "jobs/pageimage.h"

#include "jobs/secondreader.h"
#include "jobs/tiffmending.h"
#include "jobs/tiffplanes.h"

namespace {

// A page the library cannot give: from the codec when its samples lie in planes of tiles, else from
// the second reader.
FiBitmap copyOfRefusedPage(const FreeImageApi& api, const QByteArray& path, int index) {
    FiBitmap planar = planarTiledPage(api, path, index);
    return planar ? std::move(planar) : readRefused(api, path, index);
}

}  // namespace

PageImage::PageImage(const FreeImageApi& api, FIMULTIBITMAP* multi, int index, const QByteArray& path)
    : m_page(api, multi, index),
      m_copy(m_page ? FiBitmap(nullptr, FiUnload{&api}) : copyOfRefusedPage(api, path, index)),
      m_mended(m_page || m_copy ? mendedTiffPage(api, m_page ? m_page.get() : m_copy.get(), path, index)
                                : FiBitmap(nullptr, FiUnload{&api})) {
    if (FIBITMAP* image = get()) {
        restoreTiffProfile(api, image, path, index);
        dropUnstoredTransparency(api, image, path, index);
    }
}
