#include "widgets/dialogparts.h"

#include "widgets/artwork.h"
#include "widgets/buttonart.h"
#include "widgets/tpicbutton.h"

#include <QKeyEvent>

TPicButton* makeDialogButton(const QString& objectName, const QString& caption, QWidget* parent) {
    auto* button = new TPicButton(parent);
    button->setObjectName(objectName);
    button->setFixedSize(80, 20);
    dressButton(button, caption);
    return button;
}

void setSkyBlueBackground(QWidget* window) {
    window->setAutoFillBackground(true);
    QPalette sky = window->palette();
    sky.setColor(QPalette::Window, Artwork::skyBlue());
    window->setPalette(sky);
}

bool isEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
