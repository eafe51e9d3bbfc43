#pragma once

#include <QByteArray>

#include <optional>

// The few tags of one page (image directory) of a TIFF that say how its samples are to be read.
struct TiffPageTags {
    int photometric = -1;
    int samplesPerPixel = 1;
    int firstExtraSample = -1;  // what the first extra sample holds; -1 when the page has none
    QByteArray iccProfile;      // the embedded colour profile, as stored

    bool separated() const { return photometric == 5; }
    bool associatedAlpha() const { return firstExtraSample == 1; }
    bool greyWithAlpha() const { return (photometric == 0 || photometric == 1) && samplesPerPixel == 2; }
};

// The tags of page index of the TIFF at path; nothing when the file is no classic TIFF or has no
// such page.
std::optional<TiffPageTags> readTiffPageTags(const QByteArray& path, int index);
