#pragma once

#include <QColor>
#include <QCursor>
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
// Test failures print texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// Small helpers for window tests: solid pictures, what a widget shows, pointer and clicks.
namespace WindowTest {

inline QPixmap solid(const QColor& color, QSize size = QSize(40, 30)) {
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

inline QColor colorAt(QWidget* widget, QPoint point) {
    return widget->grab().toImage().pixelColor(point * widget->devicePixelRatioF());
}

inline void movePointerTo(QWidget* widget, QPoint point) {
    QCursor::setPos(widget->mapToGlobal(point));
}

template <typename T>
T* child(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "no child named " << name;
    return found;
}

// A left click on a picture button's inner picture, the pointer resting at its centre afterwards.
inline void clickPicButton(QWidget* window, const char* name) {
    QWidget* button = child<QWidget>(window, name);
    QWidget* picture = child<QWidget>(button, "innerPicture");
    movePointerTo(picture, picture->rect().center());
    QTest::mouseClick(picture, Qt::LeftButton);
}

}  // namespace WindowTest
