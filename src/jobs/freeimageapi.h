/*
 * Holds one pointer for each FreeImage entry point the jobs use, typed from the library's own
 * declarations, plus optional pointers into the TIFF codec and to a second reader. Every pointer
 * starts null and is filled by a binding at run time. The owners in fihandles.h call Unload,
 * CloseMultiBitmap, CloseMemory and UnlockPage through this table.
 */
#pragma once

#include <FreeImage.h>

// A forward declaration is enough, because only a pointer to it is held.
class SecondReader;

// The FreeImage functions the jobs call, taken from the shared library opened at run time.
// The header is used for the types only; nothing links against the library directly.
struct FreeImageApi {
    // decltype of the function's address gives a pointer type with the header's exact signature,
    // so a call with the wrong arguments fails to compile; null means not bound.
    decltype(&::FreeImage_Initialise) Initialise = nullptr;
    decltype(&::FreeImage_DeInitialise) DeInitialise = nullptr;
    decltype(&::FreeImage_SetOutputMessage) SetOutputMessage = nullptr;
    decltype(&::FreeImage_GetFileType) GetFileType = nullptr;
    decltype(&::FreeImage_GetFIFFromFilename) GetFIFFromFilename = nullptr;
    decltype(&::FreeImage_Load) Load = nullptr;
    decltype(&::FreeImage_Save) Save = nullptr;
    decltype(&::FreeImage_Unload) Unload = nullptr;
    decltype(&::FreeImage_Allocate) Allocate = nullptr;
    decltype(&::FreeImage_AllocateT) AllocateT = nullptr;
    decltype(&::FreeImage_Clone) Clone = nullptr;
    // Multi-page handles are closed by FiMultiBitmap with flags 0.
    decltype(&::FreeImage_OpenMultiBitmap) OpenMultiBitmap = nullptr;
    decltype(&::FreeImage_CloseMultiBitmap) CloseMultiBitmap = nullptr;
    decltype(&::FreeImage_GetPageCount) GetPageCount = nullptr;
    decltype(&::FreeImage_AppendPage) AppendPage = nullptr;
    // FiPage unlocks with the changed flag FALSE, so a locked page is handed back without writing
    // it back to the file.
    decltype(&::FreeImage_LockPage) LockPage = nullptr;
    decltype(&::FreeImage_UnlockPage) UnlockPage = nullptr;
    decltype(&::FreeImage_GetWidth) GetWidth = nullptr;
    decltype(&::FreeImage_GetHeight) GetHeight = nullptr;
    decltype(&::FreeImage_GetBPP) GetBPP = nullptr;
    decltype(&::FreeImage_GetImageType) GetImageType = nullptr;
    decltype(&::FreeImage_GetColorType) GetColorType = nullptr;
    decltype(&::FreeImage_GetBits) GetBits = nullptr;
    decltype(&::FreeImage_GetScanLine) GetScanLine = nullptr;
    decltype(&::FreeImage_GetPitch) GetPitch = nullptr;
    decltype(&::FreeImage_GetPalette) GetPalette = nullptr;
    decltype(&::FreeImage_GetPixelColor) GetPixelColor = nullptr;
    decltype(&::FreeImage_SetPixelColor) SetPixelColor = nullptr;
    decltype(&::FreeImage_IsTransparent) IsTransparent = nullptr;
    decltype(&::FreeImage_GetRedMask) GetRedMask = nullptr;
    decltype(&::FreeImage_ConvertTo8Bits) ConvertTo8Bits = nullptr;
    decltype(&::FreeImage_GetTransparencyCount) GetTransparencyCount = nullptr;
    decltype(&::FreeImage_GetTransparencyTable) GetTransparencyTable = nullptr;
    decltype(&::FreeImage_SetTransparencyTable) SetTransparencyTable = nullptr;
    decltype(&::FreeImage_ConvertTo24Bits) ConvertTo24Bits = nullptr;
    decltype(&::FreeImage_ConvertTo32Bits) ConvertTo32Bits = nullptr;
    decltype(&::FreeImage_ConvertToGreyscale) ConvertToGreyscale = nullptr;
    decltype(&::FreeImage_ConvertToType) ConvertToType = nullptr;
    decltype(&::FreeImage_Threshold) Threshold = nullptr;
    decltype(&::FreeImage_ColorQuantize) ColorQuantize = nullptr;
    decltype(&::FreeImage_Rescale) Rescale = nullptr;
    decltype(&::FreeImage_Composite) Composite = nullptr;
    // Memory streams opened here are handed back through CloseMemory by FiMemory.
    decltype(&::FreeImage_OpenMemory) OpenMemory = nullptr;
    decltype(&::FreeImage_CloseMemory) CloseMemory = nullptr;
    decltype(&::FreeImage_LoadFromMemory) LoadFromMemory = nullptr;
    decltype(&::FreeImage_SaveToMemory) SaveToMemory = nullptr;
    decltype(&::FreeImage_AcquireMemory) AcquireMemory = nullptr;
    decltype(&::FreeImage_FIFSupportsReading) FIFSupportsReading = nullptr;
    decltype(&::FreeImage_HasBackgroundColor) HasBackgroundColor = nullptr;
    decltype(&::FreeImage_GetBackgroundColor) GetBackgroundColor = nullptr;
    decltype(&::FreeImage_GetDotsPerMeterX) GetDotsPerMeterX = nullptr;
    decltype(&::FreeImage_GetDotsPerMeterY) GetDotsPerMeterY = nullptr;
    decltype(&::FreeImage_GetComplexChannel) GetComplexChannel = nullptr;
    decltype(&::FreeImage_ConvertToStandardType) ConvertToStandardType = nullptr;
    decltype(&::FreeImage_ToneMapping) ToneMapping = nullptr;
    decltype(&::FreeImage_GetICCProfile) GetICCProfile = nullptr;
    decltype(&::FreeImage_CreateICCProfile) CreateICCProfile = nullptr;
    decltype(&::FreeImage_DestroyICCProfile) DestroyICCProfile = nullptr;
    // The metadata calls let metadata be read, copied and removed when StripMetadata is set.
    decltype(&::FreeImage_GetMetadata) GetMetadata = nullptr;
    decltype(&::FreeImage_SetMetadata) SetMetadata = nullptr;
    decltype(&::FreeImage_CloneMetadata) CloneMetadata = nullptr;
    decltype(&::FreeImage_GetTagType) GetTagType = nullptr;
    decltype(&::FreeImage_GetTagValue) GetTagValue = nullptr;
    decltype(&::FreeImage_GetTagKey) GetTagKey = nullptr;
    decltype(&::FreeImage_GetTagLength) GetTagLength = nullptr;
    decltype(&::FreeImage_FindFirstMetadata) FindFirstMetadata = nullptr;
    decltype(&::FreeImage_FindNextMetadata) FindNextMetadata = nullptr;
    decltype(&::FreeImage_FindCloseMetadata) FindCloseMetadata = nullptr;
    decltype(&::FreeImage_Rotate) Rotate = nullptr;
    decltype(&::FreeImage_FlipHorizontal) FlipHorizontal = nullptr;
    decltype(&::FreeImage_FlipVertical) FlipVertical = nullptr;

    // Not the library's own: the TIFF codec under it, where it can be reached (all null otherwise).
    struct TiffCodec {
        // Takes a path and a mode string like libtiff's open call and returns an opaque handle,
        // since the codec's own types are not included.
        void* (*Open)(const char* path, const char* mode) = nullptr;
        // The index has 16 bits before libtiff 4.5; such a codec reads the low half of what is passed.
        int (*SetDirectory)(void* tiff, uint32_t index) = nullptr;
        // Variadic: the pointers passed after the tag must match that tag's types, because nothing
        // checks them.
        int (*GetField)(void* tiff, uint32_t tag, ...) = nullptr;
        // raster must hold width times height 32-bit pixels; for example, a 100 by 50 image needs
        // 5000.
        int (*ReadRGBAImageOriented)(void* tiff, uint32_t width, uint32_t height, uint32_t* raster,
                                     int orientation, int stopOnError) = nullptr;
        int (*IsTiled)(void* tiff) = nullptr;
        // Gives the index of the tile that holds pixel x, y (depth z, sample) for ReadEncodedTile.
        uint32_t (*ComputeTile)(void* tiff, uint32_t x, uint32_t y, uint32_t z, uint16_t sample) = nullptr;
        // size is the buffer's length in bytes.
        int64_t (*ReadEncodedTile)(void* tiff, uint32_t tile, void* buffer, int64_t size) = nullptr;
        // Releases a handle that Open returned.
        void (*Close)(void* tiff) = nullptr;
    } tiff;

    // Not the library's own: the reader for files it refuses, when the binding has one (secondreader.h).
    const SecondReader* secondReader = nullptr;
};
