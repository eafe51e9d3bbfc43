#include "jobs/pageimage.h"

#include "jobs/secondreader.h"

PageImage::PageImage(const FreeImageApi& api, FIMULTIBITMAP* multi, int index, const QByteArray& path)
    : m_page(api, multi, index),
      m_copy(m_page ? FiBitmap(nullptr, FiUnload{&api}) : readRefused(api, path, index)) {}
