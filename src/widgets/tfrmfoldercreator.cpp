/*
 * A fixed-size dialog with one path box. Ok tries to create the typed folder and its missing
 * parents, then calls the owner's moveTreeTo callback. Enter and Escape are caught on the path box
 * through an event filter and on the dialog itself, and are handled in keyPressEvent. Ok reports a
 * failure in a message box, and the dialog is accepted either way.
 */
#include "widgets/tfrmfoldercreator.h"

#include "core/ensurefolder.h"
#include "widgets/dialogparts.h"
#include "widgets/messagebox.h"
#include "widgets/tpicbutton.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

// The flags omit a close button, so the window closes only through Ok, Cancel, Enter or Escape.
// The callback is moved in and kept for the dialog's lifetime.
TfrmFolderCreator::TfrmFolderCreator(QWidget* parent, MoveTreeTo moveTreeTo)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_edtPath(new QLineEdit(this)),
      m_moveTreeTo(std::move(moveTreeTo)) {
    setObjectName(QStringLiteral("frmFolderCreator"));
    setWindowTitle(QStringLiteral("New folder"));
    setSkyBlueBackground(this);

    auto* label = new QLabel(QStringLiteral("Path :"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_edtPath->setObjectName(QStringLiteral("edtPath"));
    m_edtPath->setMinimumWidth(377);
    // The window sees Enter and Escape before the path box does.
    m_edtPath->installEventFilter(this);

    TPicButton* ok = makeDialogButton(QStringLiteral("pbtnChoose"), QStringLiteral("Ok"), this);
    TPicButton* cancel = makeDialogButton(QStringLiteral("pbtnCancel"), QStringLiteral("Cancel"), this);
    connect(ok, &TPicButton::clicked, this, &TfrmFolderCreator::pbtnChooseClick);
    connect(cancel, &TPicButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 6);
    layout->setVerticalSpacing(6);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_edtPath, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    // SetFixedSize pins the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmFolderCreator::setPath(const QString& path) {
    m_edtPath->setText(path);
}

QString TfrmFolderCreator::presetPath(const QString& folder) {
    // For example, "/data" becomes "/data/Converted", and an empty folder gives "/Converted".
    return folder + QStringLiteral("/Converted");
}

void TfrmFolderCreator::keyPressEvent(QKeyEvent* event) {
    // Enter, as isEnterKey judges it, runs the same action as the Ok button.
    if (isEnterKey(event))
        pbtnChooseClick();
    else if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}

// The filter is installed only on the path box. It passes on every key except Enter and Escape.
bool TfrmFolderCreator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnterKey(key) || key->key() == Qt::Key_Escape) {
            keyPressEvent(key);
            // Returning true keeps the line edit from seeing the key, so Enter is handled only
            // once.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmFolderCreator::pbtnChooseClick() {
    // A failure is reported before the dialog closes, and the dialog is still accepted.
    if (!createFolder())
        MessageBox::error(this, QStringLiteral("Error while creating folder."));
    accept();
}

// A relative path would land wherever the process happens to run, so only absolute paths are made.
bool TfrmFolderCreator::createFolder() {
    const QString path = m_edtPath->text();
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    // A folder that already exists counts as success, and the owner's tree is not moved to it.
    if (QFileInfo(path).isDir())
        return true;
    // The && means moveTreeTo runs only after ensureFolder reports success.
    return ensureFolder(path) && m_moveTreeTo(path);
}
