#include "jobs/pageimage.h"

#include "jobs/secondreader.h"
#include "jobs/tiffmending.h"

PageImage::PageImage(const FreeImageApi& api, FIMULTIBITMAP* multi, int index, const QByteArray& path)
    : m_page(api, multi, index),
      m_copy(m_page ? FiBitmap(nullptr, FiUnload{&api}) : readRefused(api, path, index)),
      m_mended(m_page || m_copy ? mendedTiffPage(api, m_page ? m_page.get() : m_copy.get(), path, index)
                                : FiBitmap(nullptr, FiUnload{&api})) {
    if (FIBITMAP* image = get()) {
        restoreTiffProfile(api, image, path, index);
        dropUnstoredTransparency(api, image, path, index);
    }
}
