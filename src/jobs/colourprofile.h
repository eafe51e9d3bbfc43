#pragma once

#include "jobs/fihandles.h"

#include <QByteArray>

// The ICC profile an image carries, and its pixels brought to sRGB when a writer cannot carry it.
// Colour conversions use LittleCMS with the perceptual intent.

// The image's ICC profile; empty when it has none.
QByteArray iccProfileOf(const FreeImageApi& api, FIBITMAP* image);

// Gives to the image the profile; nothing when the profile is empty or the image has one already.
void attachIccProfile(const FreeImageApi& api, FIBITMAP* image, const QByteArray& profile);

// Whether pixels of the image's kind are described by the profile: an RGB profile for colour and
// palette pictures, a grey one for grey pictures. A writer would otherwise store a profile that does
// not apply to what it stores, or leave it out. A profile LittleCMS cannot read goes along as it is.
bool profileDescribes(const FreeImageApi& api, const QByteArray& profile, FIBITMAP* image);

// Converts the pixels (or the palette) of the image from the profile to sRGB in place and takes its
// profile away. Standard bitmaps of 1 to 8 bits with a palette, 24 and 32 bits, 48- and 64-bit colour
// and 16-bit grey are converted; false, with nothing changed, for other kinds and for a profile that
// LittleCMS cannot read or that does not describe them.
bool convertToSrgb(const FreeImageApi& api, FIBITMAP* image, const QByteArray& profile);

// Whether the profile describes CMYK colours.
bool isCmykProfile(const QByteArray& profile);

// A 24-bit picture of the 32-bit CMYK one (as the library loads a JPEG with JPEG_CMYK) converted from the
// profile to sRGB, its metadata kept and no profile attached; null when LittleCMS cannot convert it.
FiBitmap cmykInSrgb(const FreeImageApi& api, FIBITMAP* cmyk, const QByteArray& profile);
