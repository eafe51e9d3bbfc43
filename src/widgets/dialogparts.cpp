/*
 * Builds the parts the small dialogs share: picture buttons, an Ok and Cancel row, a folder image
 * button, the window background and an Enter-key test.
 */
#include "widgets/dialogparts.h"

#include "widgets/artwork.h"
#include "widgets/buttonart.h"
#include "widgets/tpicbutton.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

TPicButton* makeDialogButton(const QString& objectName, const QString& caption, QWidget* parent) {
    auto* button = new TPicButton(parent);
    button->setObjectName(objectName);
    // The fixed size must be set before dressButton, which renders the pictures at the button's
    // current size.
    button->setFixedSize(80, 20);
    dressButton(button, caption);
    return button;
}

QHBoxLayout* makeOkCancelRow(QDialog* dialog, const std::function<void()>& onOk, int spacing) {
    TPicButton* ok = makeDialogButton(QStringLiteral("pbtnChoose"), QStringLiteral("Ok"), dialog);
    TPicButton* cancel = makeDialogButton(QStringLiteral("pbtnCancel"), QStringLiteral("Cancel"), dialog);
    QObject::connect(ok, &TPicButton::clicked, dialog, onOk);
    QObject::connect(cancel, &TPicButton::clicked, dialog, &QDialog::reject);
    // The row is returned without a parent for the caller to install. The leading stretch pushes
    // both buttons to the right.
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

TPicButton* makeFolderImage(const QString& objectName, QWidget* parent) {
    auto* image = new TPicButton(parent);
    image->setObjectName(objectName);
    image->setFixedSize(24, 22);
    image->setCaption(QStringLiteral("Choose a folder"));
    const QPixmap folder = Artwork::folderPicture(QSize(24, 22), Artwork::finestRatio());
    // Normal, hover and pressed share one picture, so the image does not change under the mouse.
    image->setPic(folder);
    image->setHoverPic(folder);
    image->setKeyDownPic(folder);
    QPixmap faded(folder.size());
    // The faded copy keeps the folder's ratio so it shows at the same logical size. The painter is
    // ended before the copy is handed over.
    faded.setDevicePixelRatio(folder.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.4);
    painter.drawPixmap(0, 0, folder);
    painter.end();
    image->setDisabledImage(faded);
    image->setToolTip(QStringLiteral("Choose a folder"));
    return image;
}

void setSkyBlueBackground(QWidget* window) {
    // Without auto-fill the palette's Window colour is not painted behind the children.
    window->setAutoFillBackground(true);
    QPalette sky = window->palette();
    sky.setColor(QPalette::Window, Artwork::skyBlue());
    window->setPalette(sky);
}

bool isEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
