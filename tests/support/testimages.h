#pragma once

#include "jobs/fihandles.h"
#include "jobs/freeimagelibrary.h"

#include <QList>
#include <QSize>
#include <QString>

#include <memory>

// Makes and inspects images for the tests, through the same run-time binding the jobs use.
class TestImages {
public:
    TestImages();

    const FreeImageApi& api() const { return m_library->api(); }
    FiBitmap own(FIBITMAP* b) const { return FiBitmap(b, FiUnload{&api()}); }

    // A colourful pattern of the given depth: 1, 8 (grey), 24 or 32 (with a transparent corner).
    FiBitmap make(int width, int height, int bpp) const;
    // A 16-bit greyscale image (not a standard bitmap type).
    FiBitmap makeGrey16(int width, int height) const;
    // A colour ramp in 16 bits or a float a channel: FIT_RGB16, FIT_RGBA16, FIT_RGBF or FIT_RGBAF.
    FiBitmap makeDeepColour(FREE_IMAGE_TYPE type, int width, int height) const;
    // 256 x 1 pixels of 24-bit grey running from black to white.
    FiBitmap makeGreyRamp() const;

    bool save(FREE_IMAGE_FORMAT format, FIBITMAP* image, const QString& path, int flags = 0) const;
    bool write(const QString& path, int width, int height, int bpp, FREE_IMAGE_FORMAT format) const;
    // A multi-page TIFF whose pages have the given sizes (24-bit).
    bool writeMultiPageTiff(const QString& path, const QList<QSize>& pages) const;

    struct Info {
        bool loaded = false;
        int width = 0;
        int height = 0;
        int bpp = 0;
        int pages = 0;
        FREE_IMAGE_TYPE type = FIT_UNKNOWN;
        FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    };
    // What a file holds: its format by content or name, the first page's size and depth, the page count.
    Info inspect(const QString& path) const;
    // The size and depth of each page of a TIFF.
    QList<Info> inspectPages(const QString& path) const;

private:
    std::unique_ptr<FreeImageLibrary> m_library;
};
