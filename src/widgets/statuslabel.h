#pragma once

#include <QLabel>

// A one-line label whose width is set by its window, not by its text: a text too long for it (a
// deep path) is shown with its middle left out, and text() still gives the whole.
class StatusLabel : public QLabel {
    Q_OBJECT
public:
    StatusLabel(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
