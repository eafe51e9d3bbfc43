#pragma once

#include "core/itemdata.h"

#include <QList>
#include <QString>

class ImageExtensions;
class QDateTime;

// How the item list builds its rows from a local folder.
struct LocalListingOptions {
    bool showAllFiles = false;       // "Show all files"
    bool includeSubfolders = false;  // "Search files in subfolders": folders start marked
    int currSetupPanel = 1;          // files count as images only with the images panel current
};

// The rows of one local folder, in the order the file system returns them: image files marked,
// plain folders (marked with includeSubfolders), other files and linked folders only with showAllFiles.
// Hidden entries (names starting with a dot) and special files never appear. An unreadable folder
// gives no rows.
QList<ItemData> listLocalFolder(const QString& folder, const ImageExtensions& extensions,
                                const LocalListingOptions& options);

// The packed file-system date and time of a local time: years since 1980, month, day, hour,
// minute and seconds/2 in one signed 32-bit number.
qint32 packedFileTime(const QDateTime& localTime);
