#pragma once

#include "core/itemdata.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The three marking commands of the item list. A file row may be marked when its extension counts
// as an image; a folder row only while sub-folders are searched. Other rows keep their mark.
struct MarkingRules {
    std::function<bool(const QString& upperExtension)> isImage;
    bool includeSubfolders = false;
};

// Image file rows marked; folder rows marked or unmarked by includeSubfolders.
void checkAll(QList<ItemData>& rows, const MarkingRules& rules);
void uncheckAll(QList<ItemData>& rows);
// Inverts the marks of the markable rows among those at the selected positions.
void switchSelected(QList<ItemData>& rows, const QList<int>& selected, const MarkingRules& rules);

// Marks the image file rows of those names and unmarks every other row; returns the names that no
// image file row carries.
QStringList markOnly(QList<ItemData>& rows, const QStringList& names, const MarkingRules& rules);

int countMarked(const QList<ItemData>& rows);
// The status line: "Total items : 12 Selected items :3".
QString itemStatusText(int total, int marked);
