#pragma once

#include "jobs/freeimageapi.h"

#include <QByteArray>

#include <memory>

// The TIFF codec's handle on one page of a file, closed when the owner goes.
using TiffCodecPage = std::unique_ptr<void, void (*)(void*)>;

// Page index of the TIFF at path through the codec under the library; null when the codec cannot be
// reached, the file not opened or the page not found.
TiffCodecPage openTiffCodecPage(const FreeImageApi::TiffCodec& codec, const QByteArray& path, int index);
