#pragma once

#include <QByteArray>

struct heif_image_handle;

// The ICC profile of a HEIF picture: the one it stores, or one made from its colour primaries when it
// names them instead (as phones write Display P3) with sRGB's transfer curve. Empty for a picture in
// sRGB's primaries and for transfer curves that have no such profile (PQ, HLG).
QByteArray heifColourProfile(const heif_image_handle* handle);
