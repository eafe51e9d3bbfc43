/*
 * Keeps the list's records and, in a parallel list, one icon index per row. Every method that
 * adds, drops or reorders rows updates both lists together, so data can read a row's picture at
 * the same position. Marks are edited in place through changeRecords, which signals only
 * MarkedRole.
 */
#include "app/itemlistmodel.h"

#include "app/shellicons.h"
#include "core/itemsorter.h"

ItemListModel::ItemListModel(ShellIcons* icons, QObject* parent)
    : QAbstractListModel(parent), m_icons(icons) {}

int ItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ItemData& row = m_rows.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return row.Name;
        case Qt::DecorationRole:
            // This at() stays in range because m_pictures gains and loses entries together with
            // m_rows.
            return m_icons->icon(m_pictures.at(index.row()));
        case MarkedRole:
            return row.Marked;
        default:
            return {};
    }
}

int ItemListModel::pictureFor(const ItemData& row) const {
    // Rows that are not files, such as folders, use picture 0.
    return row.IsFile ? m_icons->IconIndexFor(row.FullPath) : 0;
}

void ItemListModel::clear() {
    beginResetModel();
    m_rows.clear();
    m_pictures.clear();
    endResetModel();
}

void ItemListModel::append(const QList<ItemData>& rows) {
    if (rows.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    for (const ItemData& row : rows) {
        m_rows << row;
        m_pictures << pictureFor(row);
    }
    endInsertRows();
}

void ItemListModel::changeRecords(const std::function<void(QList<ItemData>&)>& change) {
    change(m_rows);
    // The callback must not add or remove rows, since only a dataChanged over the current rows
    // follows, with no insert or reset.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {MarkedRole});
}

void ItemListModel::sortRows(int sortByIndex, int folderPlaceIndex, const QCollator& collator) {
    Q_EMIT layoutAboutToBeChanged();
    sortItems(m_rows, sortByIndex, folderPlaceIndex, collator);
    // Sorting moves the records but not their pictures, so each position's picture is looked up
    // again from its new record.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_pictures[i] = pictureFor(m_rows.at(i));
    Q_EMIT layoutChanged();
}
