/*
 * A label that draws its own text, shortened in the middle to whatever width its layout grants.
 */
#include "widgets/statuslabel.h"

#include <QPainter>
#include <QStyle>

StatusLabel::StatusLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    // An Ignored horizontal policy lets the layout make the label narrower than its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusLabel::paintEvent(QPaintEvent* event) {
    // Calling QFrame rather than QLabel draws only the frame, so the full text is not also painted
    // under the shortened one.
    QFrame::paintEvent(event);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    QPainter painter(this);
    style()->drawItemText(&painter, room, int(Qt::AlignLeft | Qt::AlignVCenter), palette(), isEnabled(),
                          shown, foregroundRole());
}
