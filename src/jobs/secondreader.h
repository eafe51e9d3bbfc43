#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>
#include <QString>

#include <mutex>

// The decoders of the reader module beside the program, for a file (or a page of a TIFF) that the
// image library refuses, and its AVIF writer. The module is loaded on the first such file and stays loaded: a
// process whose files the library reads never loads it.
class SecondReader {
public:
    explicit SecondReader(QString modulePath);
    ~SecondReader();
    SecondReader(const SecondReader&) = delete;
    SecondReader& operator=(const SecondReader&) = delete;

    // Where the module lies in a program folder (ending with a separator).
    static QString moduleIn(const QString& programFolder);

    // Page index (from 0) of the file as the library's standard bitmap, upright: 24 bits, or 32 when
    // the picture has alpha, with the colour profile its file gives it. Null when the module is missing
    // or none of its decoders reads the file.
    FiBitmap read(const FreeImageApi& api, const QByteArray& path, int page) const;
    // The picture (a standard bitmap of 24 bits, or 32 with alpha) as an AVIF file at quality 1 to
    // 100, the encoder's default for 0, or lossless for kLosslessQuality, its ICC profile, EXIF and
    // XMP kept. Empty when the module is
    // missing or the encoder fails.
    QByteArray writeAvif(const FreeImageApi& api, FIBITMAP* image, int quality) const;

private:
    bool bind() const;

    QString m_modulePath;
    mutable std::once_flag m_bound;
    mutable void* m_handle = nullptr;
    mutable void* m_read = nullptr;
    mutable void* m_release = nullptr;
    mutable void* m_profile = nullptr;
    mutable void* m_writeAvif = nullptr;
    mutable void* m_releaseFile = nullptr;
};

// Page index of the file from the reader that the binding behind api has for refused files; null when
// it has none or that reader cannot read the file either.
FiBitmap readRefused(const FreeImageApi& api, const QByteArray& path, int page);
