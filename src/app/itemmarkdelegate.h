#pragma once

#include <QStyledItemDelegate>

class TItemView;

// Draws a row as the view does, in a smaller font, with the marker over the bottom-left corner of the
// picture of a marked row.
class ItemMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ItemMarkDelegate(TItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    TItemView* m_view;
};
