#pragma once

#include "core/itemdata.h"
#include "core/locallisting.h"
#include "ftp/ftplistentry.h"

#include <QList>

class ImageExtensions;

// The rows of the item list for one remote listing, in listing order: "." and ".." left out,
// folders always taken (marked with includeSubfolders), image files marked, other files and links
// only with showAllFiles and unmarked. FullPath is the name as listed, Stamp the listed time in days
// since 30 December 1899 (0 when the listing gave none), Size the low 32 bits of the listed size
// and FullSize all of it.
QList<ItemData> remoteRows(const QList<TFTPListEntry>& entries, const ImageExtensions& extensions,
                           const LocalListingOptions& options);

// A date and time as days since 30 December 1899, the time of day as the fraction.
double dayStamp(const QDateTime& time);
