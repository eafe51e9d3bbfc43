#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>

// Page index of a multi-page file: the library's page, locked while this lives, or the second
// reader's copy of it when the library cannot give the page; a mended copy of either when the file
// means other pixels than the decoder gave (tiffmending.h).
class PageImage {
public:
    PageImage(const FreeImageApi& api, FIMULTIBITMAP* multi, int index, const QByteArray& path);

    FIBITMAP* get() const {
        if (m_mended)
            return m_mended.get();
        return m_page ? m_page.get() : m_copy.get();
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    FiPage m_page;
    FiBitmap m_copy;
    FiBitmap m_mended;
};
