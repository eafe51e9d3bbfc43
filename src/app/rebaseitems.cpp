/*
 * Points listed rows at another folder and drops each row whose file or folder is not there.
 */
#include "app/rebaseitems.h"

#include <QFileInfo>

QList<ItemData> rebaseItems(const QList<ItemData>& rows, const QString& folder) {
    QList<ItemData> kept;
    // Each row is taken by value, so its copy can be changed without touching the input list.
    for (ItemData row : rows) {
        row.FullPath = folder + u'/' + row.Name;
        const QFileInfo there(row.FullPath);
        if (row.IsFile ? there.isFile() : there.isDir())
            kept << row;
    }
    return kept;
}
