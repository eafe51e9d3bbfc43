#pragma once

#include "jobs/freeimageapi.h"

#include <QByteArray>
#include <QList>

#include <optional>

// The metadata the library's PNG writer stores, as that writer stores it.

// A text keyword as stored: bytes outside printable Latin-1 become spaces, spaces at either end go and
// runs of them become one, at most 79 bytes. Empty when nothing is left: the writer then refuses the
// whole picture.
QByteArray pngKeyword(const QByteArray& key);

// Whether the writer stores the ICC profile in a picture of that colour (RGB, else grey) as it is. The
// writer refuses the whole picture for a profile it finds wrong; this says no also for profiles it might
// take, so that those stay with the library.
bool pngTakesProfile(const QByteArray& profile, bool colour);

struct PngText {
    QByteArray keyword;
    QByteArray text;
};
// The texts stored as iTXt chunks: each comment under its keyword, then the XMP packet. Nothing when a
// keyword comes out empty.
std::optional<QList<PngText>> pngTextsOf(const FreeImageApi& api, FIBITMAP* image);

// The modification time stored as tIME, from the EXIF DateTime ("YYYY:MM:DD HH:MM:SS"): its 7 bytes, or
// empty when the picture has none or the writer leaves it out (a month, day, hour, minute or second out of
// range). Nothing when the text has another form, whose reading this program leaves to the library.
std::optional<QByteArray> pngTimeOf(const FreeImageApi& api, FIBITMAP* image);
