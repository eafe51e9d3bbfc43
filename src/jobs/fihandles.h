#pragma once

#include "jobs/freeimageapi.h"

#include <memory>

// Owners of FreeImage handles: each gives its handle back to the library exactly once.

struct FiUnload {
    const FreeImageApi* api = nullptr;
    void operator()(FIBITMAP* bitmap) const { api->Unload(bitmap); }
};
using FiBitmap = std::unique_ptr<FIBITMAP, FiUnload>;

struct FiCloseMulti {
    const FreeImageApi* api = nullptr;
    void operator()(FIMULTIBITMAP* multi) const { api->CloseMultiBitmap(multi, 0); }
};
using FiMultiBitmap = std::unique_ptr<FIMULTIBITMAP, FiCloseMulti>;

struct FiCloseMemory {
    const FreeImageApi* api = nullptr;
    void operator()(FIMEMORY* memory) const { api->CloseMemory(memory); }
};
using FiMemory = std::unique_ptr<FIMEMORY, FiCloseMemory>;

// A page locked out of a multi-page image; unlocked unchanged when the owner goes.
class FiPage {
public:
    FiPage(const FreeImageApi& api, FIMULTIBITMAP* multi, int index)
        : m_api(&api), m_multi(multi), m_page(api.LockPage(multi, index)) {}
    ~FiPage() {
        if (m_page)
            m_api->UnlockPage(m_multi, m_page, FALSE);
    }
    FiPage(const FiPage&) = delete;
    FiPage& operator=(const FiPage&) = delete;

    FIBITMAP* get() const { return m_page; }
    explicit operator bool() const { return m_page != nullptr; }

private:
    const FreeImageApi* m_api;
    FIMULTIBITMAP* m_multi;
    FIBITMAP* m_page;
};
