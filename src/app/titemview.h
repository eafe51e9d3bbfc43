#pragma once

#include <QImage>
#include <QListView>
#include <QPixmap>

class QHeaderView;

// The item list's view: four styles (0 icons, 1 list, 2 report, 3 small icons), two decorations
// painted on its background, and the rows' marks drawn over the corner of their pictures.
class TItemView : public QListView {
    Q_OBJECT
public:
    enum Style { IconStyle = 0, ListStyle = 1, ReportStyle = 2, SmallIconStyle = 3 };

    explicit TItemView(QWidget* parent = nullptr);

    void setViewStyle(Style style);
    Style viewStyle() const { return m_style; }
    void setDecorations(const QImage& top, const QImage& bottom);
    // The marker of a marked row: 16 x 16 over a large icon, 5 x 5 over a small one.
    QRect markerRect(const QRect& iconRect) const;
    const QPixmap& markerPicture() const;
    // Rows of the view that are selected, in ascending order.
    QList<int> selectedRows() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void paintDecorations();
    void placeHeader();

    Style m_style = IconStyle;
    QImage m_top;
    QImage m_bottom;
    QPixmap m_markLarge;
    QPixmap m_markSmall;
    QHeaderView* m_header;
};
