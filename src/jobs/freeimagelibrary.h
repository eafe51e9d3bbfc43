#pragma once

#include "jobs/freeimageapi.h"
#include "jobs/secondreader.h"

#include <QStringList>

#include <memory>

// A binding of the FreeImage shared library: opened with dlopen, its functions looked up into a
// FreeImageApi table and the library initialised; de-initialised and closed when the binding goes.
class FreeImageLibrary {
public:
    ~FreeImageLibrary();
    FreeImageLibrary(const FreeImageLibrary&) = delete;
    FreeImageLibrary& operator=(const FreeImageLibrary&) = delete;

    // Where the jobs look for the library: beside the executable first, then the system's copy.
    static QStringList defaultCandidates(const QString& programFolder);

    // Tries each candidate in order; null when none opens or one lacks a function.
    static std::unique_ptr<FreeImageLibrary> bind(const QStringList& candidates);

    // Files the library refuses go to the reader module at modulePath, loaded when first needed.
    void useSecondReader(const QString& modulePath);

    const FreeImageApi& api() const { return m_api; }
    const QString& path() const { return m_path; }

private:
    struct Key {
        explicit Key() = default;
    };

public:
    FreeImageLibrary(Key, void* handle, const FreeImageApi& api, const QString& path);

private:
    void* m_handle;
    FreeImageApi m_api;
    QString m_path;
    std::unique_ptr<SecondReader> m_secondReader;
};
