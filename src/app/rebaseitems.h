#pragma once

#include "core/itemdata.h"

#include <QList>
#include <QString>

// The rows pointed at folder: each row's FullPath becomes folder + "/" + Name, and a row is kept only
// when a file (for a file row) or a folder (for a folder row) is there. Marks and order are kept.
QList<ItemData> rebaseItems(const QList<ItemData>& rows, const QString& folder);
