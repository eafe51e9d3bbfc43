#pragma once

#include "core/itemdata.h"

#include <QList>

class QCollator;

// Sort keys of "Sort by :" and groupings of "Folder placement :", by their item index.
enum class SortKey { Name = 0, Date = 1, Type = 2, Size = 3 };
enum class FolderPlacement { Undefined = 0, First = 1, Last = 2 };

// Orders rows ascending by the key, folders grouped by the placement. Names and extensions are
// compared by the collator (letter case significant). With an index outside either range the rows
// keep their order.
void sortItems(QList<ItemData>& rows, int sortByIndex, int folderPlaceIndex, const QCollator& collator);

// A caption without leading and trailing blanks and control characters.
QString trimmedCaption(const QString& caption);
