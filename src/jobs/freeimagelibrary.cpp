/*
 * Loads FreeImage at run time and publishes its functions through a FreeImageApi table of
 * pointers. bind tries each candidate path and looks up every required FreeImage_ function by
 * name; a candidate lacking one is closed and the next is tried. On success it turns off the TIFF
 * codec's messages, records the codec's entry points when all are exported, initialises the
 * library and wraps the handle. Callers then read the table through api(), which can also carry a
 * pointer to an owned second reader.
 */
#include "jobs/freeimagelibrary.h"

#include <QFile>

#include <dlfcn.h>

namespace {

// Tried twice by defaultCandidates: first prefixed with the program folder, then bare, where
// dlopen searches the system's library path because the name has no slash.
const char* const kSystemLibrary = "libfreeimage.so.3";

template <typename F>
bool resolve(void* handle, const char* name, F& slot) {
    // The cast turns the object pointer from dlsym into the slot's function-pointer type; a
    // missing symbol leaves the slot null and reports false.
    slot = reinterpret_cast<F>(dlsym(handle, name));
    return slot != nullptr;
}

bool resolveAll(void* handle, FreeImageApi& a) {
// Joins the prefix to the member's name, so VTX_RESOLVE(Load) looks up FreeImage_Load into a.Load;
// the && chain stops at the first missing name and leaves later slots unset.
#define VTX_RESOLVE(fn) resolve(handle, "FreeImage_" #fn, a.fn)
    return VTX_RESOLVE(Initialise) && VTX_RESOLVE(DeInitialise) && VTX_RESOLVE(SetOutputMessage) &&
           VTX_RESOLVE(GetFileType) && VTX_RESOLVE(GetFIFFromFilename) && VTX_RESOLVE(Load) &&
           VTX_RESOLVE(Save) && VTX_RESOLVE(Unload) && VTX_RESOLVE(Allocate) && VTX_RESOLVE(AllocateT) &&
           VTX_RESOLVE(Clone) && VTX_RESOLVE(OpenMultiBitmap) && VTX_RESOLVE(CloseMultiBitmap) &&
           VTX_RESOLVE(GetPageCount) && VTX_RESOLVE(AppendPage) && VTX_RESOLVE(LockPage) &&
           VTX_RESOLVE(UnlockPage) && VTX_RESOLVE(GetWidth) && VTX_RESOLVE(GetHeight) &&
           VTX_RESOLVE(GetBPP) && VTX_RESOLVE(GetImageType) && VTX_RESOLVE(GetColorType) &&
           VTX_RESOLVE(GetBits) && VTX_RESOLVE(GetScanLine) && VTX_RESOLVE(GetPitch) &&
           VTX_RESOLVE(GetPalette) && VTX_RESOLVE(GetPixelColor) && VTX_RESOLVE(SetPixelColor) &&
           VTX_RESOLVE(IsTransparent) && VTX_RESOLVE(GetTransparencyCount) &&
           VTX_RESOLVE(GetTransparencyTable) && VTX_RESOLVE(SetTransparencyTable) &&
           VTX_RESOLVE(GetRedMask) && VTX_RESOLVE(ConvertTo8Bits) && VTX_RESOLVE(ConvertTo24Bits) &&
           VTX_RESOLVE(ConvertTo32Bits) && VTX_RESOLVE(ConvertToGreyscale) && VTX_RESOLVE(ConvertToType) &&
           VTX_RESOLVE(Threshold) && VTX_RESOLVE(ColorQuantize) && VTX_RESOLVE(Rescale) &&
           VTX_RESOLVE(Composite) && VTX_RESOLVE(OpenMemory) && VTX_RESOLVE(CloseMemory) &&
           VTX_RESOLVE(LoadFromMemory) && VTX_RESOLVE(SaveToMemory) && VTX_RESOLVE(AcquireMemory) &&
           VTX_RESOLVE(FIFSupportsReading) && VTX_RESOLVE(HasBackgroundColor) &&
           VTX_RESOLVE(GetBackgroundColor) && VTX_RESOLVE(GetDotsPerMeterX) &&
           VTX_RESOLVE(GetDotsPerMeterY) && VTX_RESOLVE(GetComplexChannel) &&
           VTX_RESOLVE(ConvertToStandardType) && VTX_RESOLVE(ToneMapping) && VTX_RESOLVE(GetICCProfile) &&
           VTX_RESOLVE(CreateICCProfile) && VTX_RESOLVE(DestroyICCProfile) && VTX_RESOLVE(GetMetadata) &&
           VTX_RESOLVE(SetMetadata) && VTX_RESOLVE(CloneMetadata) && VTX_RESOLVE(GetTagType) &&
           VTX_RESOLVE(GetTagValue) && VTX_RESOLVE(GetTagKey) && VTX_RESOLVE(GetTagLength) &&
           VTX_RESOLVE(FindFirstMetadata) && VTX_RESOLVE(FindNextMetadata) &&
           VTX_RESOLVE(FindCloseMetadata) && VTX_RESOLVE(Rotate) && VTX_RESOLVE(FlipHorizontal) &&
           VTX_RESOLVE(FlipVertical);
#undef VTX_RESOLVE
}

// The TIFF codec under FreeImage prints every unknown tag to standard error; the jobs log what
// matters themselves, so its handlers are switched off where the codec can be reached.
void silenceTiffCodec(void* handle) {
    using Handler = void* (*)(void*);
    // Either setter may be absent, and then it is skipped; a null handler turns that kind of
    // message off.
    for (const char* name : {"TIFFSetWarningHandler", "TIFFSetErrorHandler"}) {
        if (auto set = reinterpret_cast<Handler>(dlsym(handle, name)))
            set(nullptr);
    }
}

void findTiffCodec(void* handle, FreeImageApi::TiffCodec& codec) {
    // Filled in a local table and copied out only when all eight entry points resolve, so codec
    // never takes a partial set.
    FreeImageApi::TiffCodec found;
    if (resolve(handle, "TIFFOpen", found.Open) && resolve(handle, "TIFFSetDirectory", found.SetDirectory) &&
        resolve(handle, "TIFFGetField", found.GetField) &&
        resolve(handle, "TIFFReadRGBAImageOriented", found.ReadRGBAImageOriented) &&
        resolve(handle, "TIFFIsTiled", found.IsTiled) &&
        resolve(handle, "TIFFComputeTile", found.ComputeTile) &&
        resolve(handle, "TIFFReadEncodedTile", found.ReadEncodedTile) &&
        resolve(handle, "TIFFClose", found.Close))
        codec = found;
}

}  // namespace

// Key is private with an explicit default constructor, so only members such as bind can make one,
// while make_unique can still call this public constructor.
FreeImageLibrary::FreeImageLibrary(Key, void* handle, const FreeImageApi& api, const QString& path)
    : m_handle(handle), m_api(api), m_path(path) {}

FreeImageLibrary::~FreeImageLibrary() {
    dlclose(m_handle);
}

void FreeImageLibrary::useSecondReader(const QString& modulePath) {
    m_secondReader = std::make_unique<SecondReader>(modulePath);
    // The table holds a non-owning pointer; m_secondReader owns the reader, so the pointer lasts
    // as long as this binding.
    m_api.secondReader = m_secondReader.get();
}

QStringList FreeImageLibrary::defaultCandidates(const QString& programFolder) {
    // The folder is joined without a separator, so it must already end in one.
    return {programFolder + QLatin1String(kSystemLibrary), QLatin1String(kSystemLibrary)};
}

std::unique_ptr<FreeImageLibrary> FreeImageLibrary::bind(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        // Never unmapped: the library hooks its own code into the shared TIFF library, which Qt's TIFF
        // plugin may still use in this process after the binding has gone.
        void* handle =
            dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        // RTLD_NOW makes an unresolvable dependency fail here rather than at a later call; a
        // failed open just moves on to the next candidate.
        if (!handle)
            continue;
        FreeImageApi api;
        if (resolveAll(handle, api)) {
            silenceTiffCodec(handle);
            findTiffCodec(handle, api.tiff);
            // Initialise runs only after every lookup has succeeded, so a rejected candidate is
            // closed without being initialised.
            api.Initialise(FALSE);
            return std::make_unique<FreeImageLibrary>(Key{}, handle, api, candidate);
        }
        dlclose(handle);
    }
    // Reached when every candidate fails, including when the list is empty.
    return nullptr;
}
