#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>

// The library reads an icon of fewer than 32 bits without its AND mask, so the pixels the mask makes
// transparent come out opaque. When the mask hides any pixel, the icon at path is read again with
// the mask as alpha (32 bits); otherwise, and for pictures larger than any icon, image stays as read.
FiBitmap withIconMask(const FreeImageApi& api, FiBitmap image, const QByteArray& path);
