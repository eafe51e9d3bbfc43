#pragma once

#include "core/itemdata.h"

#include <QAbstractListModel>
#include <QList>

#include <functional>

class QCollator;
class ShellIcons;

// The rows of the item list, each with its record; the view shows the captions and pictures, and
// its delegate draws the marks.
class ItemListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int MarkedRole = Qt::UserRole + 1;

    ItemListModel(ShellIcons* icons, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QList<ItemData>& rows() const { return m_rows; }
    void clear();
    // Appends rows after those present; their pictures are looked up on the way.
    void append(const QList<ItemData>& rows);
    // Lets change edit every record at once; the view repaints once.
    void changeRecords(const std::function<void(QList<ItemData>&)>& change);
    void sortRows(int sortByIndex, int folderPlaceIndex, const QCollator& collator);

private:
    int pictureFor(const ItemData& row) const;

    ShellIcons* m_icons;
    QList<ItemData> m_rows;
    QList<int> m_pictures;
};
