/*
 * Paints item rows in a font 7/8 of the view's. For a row whose MarkedRole is true, it also draws
 * the view's marker picture in the rectangle the view derives from the icon's rectangle.
 */
#include "app/itemmarkdelegate.h"

#include "app/itemlistmodel.h"
#include "app/titemview.h"

#include <QApplication>
#include <QPainter>

ItemMarkDelegate::ItemMarkDelegate(TItemView* view) : QStyledItemDelegate(view), m_view(view) {}

void ItemMarkDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Captions are set a little smaller than the window's text (7 points against 8).
    option->font.setPointSizeF(option->font.pointSizeF() * 7.0 / 8.0);
    // The metrics are rebuilt from the reduced font so that eliding and size hints measure the
    // smaller text.
    option->fontMetrics = QFontMetrics(option->font);
}

void ItemMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (!index.data(ItemListModel::MarkedRole).toBool())
        return;
    QStyleOptionViewItem opt = option;
    // The option passed to paint has not been through initStyleOption, so the icon rectangle is
    // measured on a filled-in copy.
    initStyleOption(&opt, index);
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    const QRect icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, opt.widget);
    painter->drawPixmap(m_view->markerRect(icon), m_view->markerPicture());
}
