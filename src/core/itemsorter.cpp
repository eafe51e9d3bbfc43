/*
 * Sorts item rows by one of four keys, optionally grouping folders before or after files. The sort
 * is stable, so equal rows keep their previous order. Each comparison checks the folder grouping
 * first and falls back to the key only when the grouping is neutral.
 */
#include "core/itemsorter.h"

#include <QCollator>

#include <algorithm>
#include <cmath>

namespace {

bool isTrimmed(QChar c) {
    // Everything up to and including the space character counts as trimmable, so tabs, line breaks
    // and other control characters are removed too.
    return c.unicode() <= 0x20;
}

// The extension of the trimmed caption, letter case kept; empty without a dot, so it sorts first.
QString typeKey(const QString& caption) {
    const QString name = trimmedCaption(caption);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

int compareKeys(const ItemData& a, const ItemData& b, SortKey key, const QCollator& collator) {
    switch (key) {
        case SortKey::Name:
            return collator.compare(trimmedCaption(a.Name), trimmedCaption(b.Name));
        case SortKey::Type:
            return collator.compare(typeKey(a.Name), typeKey(b.Name));
        case SortKey::Date: {
            // Dates compare only the whole part of the stamp.
            const double da = std::trunc(a.Stamp);
            const double db = std::trunc(b.Stamp);
            return da == db ? 0 : (da < db ? -1 : 1);
        }
        case SortKey::Size:
            // Size compares the 32-bit Size field, not FullSize.
            return a.Size == b.Size ? 0 : (a.Size < b.Size ? -1 : 1);
    }
    return 0;
}

int comparePlacement(const ItemData& a, const ItemData& b, FolderPlacement placement) {
    if (placement == FolderPlacement::Undefined || a.IsFile == b.IsFile)
        return 0;
    const bool folderFirst = placement == FolderPlacement::First;
    // With First, a file compared with a folder gives 1, so the folder sorts earlier; with Last
    // the sign flips.
    return (a.IsFile == folderFirst) ? 1 : -1;
}

}  // namespace

QString trimmedCaption(const QString& caption) {
    qsizetype begin = 0;
    qsizetype end = caption.size();
    while (begin < end && isTrimmed(caption.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(caption.at(end - 1)))
        --end;
    return caption.mid(begin, end - begin);
}

void sortItems(QList<ItemData>& rows, int sortByIndex, int folderPlaceIndex, const QCollator& collator) {
    if (sortByIndex < 0 || sortByIndex > 3 || folderPlaceIndex < 0 || folderPlaceIndex > 2)
        return;
    const auto key = SortKey(sortByIndex);
    const auto placement = FolderPlacement(folderPlaceIndex);
    std::stable_sort(rows.begin(), rows.end(), [&](const ItemData& a, const ItemData& b) {
        const int grouped = comparePlacement(a, b, placement);
        return grouped != 0 ? grouped < 0 : compareKeys(a, b, key, collator) < 0;
    });
}
