/*
 * Lists a local folder and sorts it by name, using a case-sensitive collator for the current
 * locale. When names are given, exactly those entries are marked instead, and the first name that
 * the listing lacks is reported as a usage error.
 */
#include "batch/rootrows.h"

#include "core/itemsorter.h"
#include "core/locallisting.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

std::variant<QList<ItemData>, UsageError> rootRows(const QString& folder, const ImageExtensions& extensions,
                                                   bool includeSubfolders, bool allFiles,
                                                   const QStringList& names) {
    QList<ItemData> rows = listLocalFolder(folder, extensions, {allFiles, includeSubfolders});
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    sortItems(rows, int(SortKey::Name), int(FolderPlacement::Undefined), collator);
    if (names.isEmpty())
        return rows;
    // A name must equal a row's Name exactly. A file that the listing rules leave out, or a
    // different case of a name, fails here.
    for (const QString& name : names) {
        const bool listed =
            std::any_of(rows.cbegin(), rows.cend(), [&](const ItemData& row) { return row.Name == name; });
        if (!listed)
            return UsageError{
                QStringLiteral("'%1' is not an entry of %2 that can be listed").arg(name, folder)};
    }
    for (ItemData& row : rows)
        row.Marked = names.contains(row.Name);
    return rows;
}
