/*
 * Sets the Marked flag of item rows under MarkingRules. A file is markable when isImage accepts
 * its uppercased extension; a folder is markable only while includeSubfolders is set. countMarked
 * and itemStatusText feed the status line.
 */
#include "app/itemmarking.h"

#include "core/imageextensions.h"

namespace {

bool isImageFile(const ItemData& row, const MarkingRules& rules) {
    // An empty isImage function is not called; no file then counts as an image.
    return row.IsFile && rules.isImage && rules.isImage(upperExtension(row.Name));
}

bool isMarkable(const ItemData& row, const MarkingRules& rules) {
    return row.IsFile ? isImageFile(row, rules) : rules.includeSubfolders;
}

}  // namespace

void checkAll(QList<ItemData>& rows, const MarkingRules& rules) {
    for (ItemData& row : rows) {
        if (!row.IsFile)
            row.Marked = rules.includeSubfolders;
        else if (isImageFile(row, rules))
            row.Marked = true;
    }
}

void uncheckAll(QList<ItemData>& rows) {
    for (ItemData& row : rows)
        row.Marked = false;
}

void switchSelected(QList<ItemData>& rows, const QList<int>& selected, const MarkingRules& rules) {
    for (int index : selected) {
        // Positions outside the list are skipped silently.
        if (index < 0 || index >= rows.size())
            continue;
        ItemData& row = rows[index];
        if (isMarkable(row, rules))
            row.Marked = !row.Marked;
    }
}

QStringList markOnly(QList<ItemData>& rows, const QStringList& names, const MarkingRules& rules) {
    QStringList unmarked = names;
    for (ItemData& row : rows) {
        // Every row is rewritten, so rows not named lose their marks; folders are unmarked
        // whatever includeSubfolders says.
        row.Marked = isImageFile(row, rules) && names.contains(row.Name);
        if (row.Marked)
            unmarked.removeAll(row.Name);
    }
    return unmarked;
}

int countMarked(const QList<ItemData>& rows) {
    int marked = 0;
    for (const ItemData& row : rows)
        marked += row.Marked ? 1 : 0;
    return marked;
}

QString itemStatusText(int total, int marked) {
    return QStringLiteral("Total items : %1 Selected items :%2").arg(total).arg(marked);
}
