/*
 * A QListView that shows the item list in one of four styles. The chosen style sets the layout,
 * the icon size and whether a hidden report header shows. Two images are painted on the viewport
 * under the rows, at its top-left and bottom-right corners. Resizing and scrolling repaint the
 * whole viewport so that the images stay put. markerRect and markerPicture follow the current
 * style, for the delegate to draw a marked row's mark.
 */
#include "app/titemview.h"

#include "app/itemmarkdelegate.h"
#include "app/markerart.h"
#include "widgets/artwork.h"

#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// A one-column header labelled "Items" with its own model. It is not clickable, so it cannot be
// used to sort, and it starts hidden.
QHeaderView* makeHeader(QWidget* parent) {
    auto* header = new QHeaderView(Qt::Horizontal, parent);
    header->setObjectName(QStringLiteral("lvItemsHeader"));
    auto* columns = new QStandardItemModel(0, 1, header);
    columns->setHorizontalHeaderLabels({QStringLiteral("Items")});
    header->setModel(columns);
    header->setDefaultSectionSize(50);
    header->setStretchLastSection(true);
    header->setSectionsClickable(false);
    header->hide();
    return header;
}

}  // namespace

// Both marker pictures are made once, at the finest ratio, and chosen by style when painted.
TItemView::TItemView(QWidget* parent)
    : QListView(parent),
      m_markLarge(MarkerArt::ringGlyph(Artwork::finestRatio())),
      m_markSmall(MarkerArt::redSquare(Artwork::finestRatio())),
      m_header(makeHeader(this)) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMovement(QListView::Static);
    // Re-flows the rows whenever the view changes size.
    setResizeMode(QListView::Adjust);
    setItemDelegate(new ItemMarkDelegate(this));
    // The selection stays as visible when the view loses the focus.
    QPalette keep = palette();
    // Inactive highlight colours are copied from the active ones.
    keep.setColor(QPalette::Inactive, QPalette::Highlight, keep.color(QPalette::Active, QPalette::Highlight));
    keep.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  keep.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(keep);
    setViewStyle(IconStyle);
}

// Icon style, for example, sets 32 x 32 icons in a 92 x 70 grid flowing left to right and
// wrapping. Report style sets 16 x 16 icons, one unwrapped top-to-bottom column, and shows the
// header.
void TItemView::setViewStyle(Style style) {
    m_style = style;
    const bool icons = style == IconStyle;
    setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    setIconSize(icons ? QSize(32, 32) : QSize(16, 16));
    setFlow(style == ListStyle || style == ReportStyle ? QListView::TopToBottom : QListView::LeftToRight);
    setWrapping(style != ReportStyle);
    setWordWrap(icons);
    setTextElideMode(Qt::ElideRight);
    // An empty QSize leaves list and report rows unsized by a grid.
    setGridSize(icons ? QSize(92, 70) : (style == SmallIconStyle ? QSize(160, 22) : QSize()));
    setSpacing(style == ListStyle ? 1 : 0);
    m_header->setVisible(style == ReportStyle);
    // The top margin leaves room for the header's height, so rows start below it.
    setViewportMargins(0, style == ReportStyle ? m_header->sizeHint().height() : 0, 0, 0);
    placeHeader();
    // Set again after the mode change, so that rows stay fixed in every style.
    setMovement(QListView::Static);
    doItemsLayout();
}

void TItemView::setDecorations(const QImage& top, const QImage& bottom) {
    m_top = top;
    m_bottom = bottom;
    viewport()->update();
}

// Icon style with iconRect left 10 and bottom 41 gives side 16 and QRect(10, 26, 16, 16), whose
// bottom is 26 + 16 - 1 = 41.
QRect TItemView::markerRect(const QRect& iconRect) const {
    const int side = m_style == IconStyle ? 16 : 5;
    return QRect(iconRect.left(), iconRect.bottom() - side + 1, side, side);
}

const QPixmap& TItemView::markerPicture() const {
    return m_style == IconStyle ? m_markLarge : m_markSmall;
}

// Empty when there is no selection model. Otherwise it holds one entry per selected index, sorted.
QList<int> TItemView::selectedRows() const {
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TItemView::paintEvent(QPaintEvent* event) {
    // Drawn first, so the rows paint over the pictures.
    paintDecorations();
    QListView::paintEvent(event);
}

void TItemView::paintDecorations() {
    QPainter p(viewport());
    const QRect client = viewport()->rect();
    if (!m_top.isNull())
        p.drawImage(QPoint(0, 0), m_top);
    // The bottom picture only where it fits beside the top one.
    const int topHeight = m_top.isNull() ? 0 : m_top.height();
    // Example: a 300 x 200 viewport, a top image 50 high and a 100 x 120 bottom image. Since 120 +
    // 50 < 200, the bottom image is drawn at (299,199) - (99,119) = (200,80).
    if (!m_bottom.isNull() && m_bottom.width() < client.width() &&
        m_bottom.height() + topHeight < client.height())
        p.drawImage(client.bottomRight() - QPoint(m_bottom.width() - 1, m_bottom.height() - 1), m_bottom);
}

void TItemView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    placeHeader();
    // The decorations keep their places at the corners of the visible area.
    viewport()->update();
}

void TItemView::placeHeader() {
    const int frame = frameWidth();
    // Placed inside the frame, over the top margin set by setViewStyle.
    m_header->setGeometry(frame, frame, viewport()->width(), m_header->sizeHint().height());
}

void TItemView::scrollContentsBy(int dx, int dy) {
    // The decorations stay where they are while the rows scroll under them.
    QListView::scrollContentsBy(dx, dy);
    // The whole viewport is repainted, not just the strip scrolled in, so the pictures are drawn
    // again at their corners.
    viewport()->update();
}
