/*
 * A fixed-size folder picker. A file-system tree shows only its name column, with a button strip
 * below. One event filter on both the tree and its viewport does two jobs. Any press, wheel or key
 * ends keeping the current folder centred while the model loads. A press on the viewport can also
 * expand the current folder, which is gated by m_clickExpand. The 250 ms expand timer sets
 * m_clickExpand, and every expand or collapse clears it. Ok writes folder() into the target line
 * edit if one is still alive.
 */
#include "widgets/tfrmpathchoose.h"

#include "widgets/dialogparts.h"
#include "widgets/foldertree.h"
#include "widgets/modalrunner.h"
#include "widgets/tfrmfoldercreator.h"
#include "widgets/tpicbutton.h"

#include <QFileSystemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The tree is opened at this root so its top level is expanded from the start.
const QString rootFolder = QStringLiteral("/");

}  // namespace

TfrmPathChoose::TfrmPathChoose(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_model(makeFolderModel(this, false)),
      m_stvDirectory(new QTreeView(this)),
      m_tmrExpand(new QTimer(this)) {
    setObjectName(QStringLiteral("frmPathChoose"));
    setWindowTitle(QStringLiteral("Path selector"));
    setSkyBlueBackground(this);

    auto* header = new QLabel(QStringLiteral("   Selected folder :"), this);
    header->setObjectName(QStringLiteral("Panel2"));
    header->setFixedHeight(28);
    header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The tree is set up before the layout adds it, so its minimum size is known when the fixed
    // window size is worked out.
    setUpTree();

    m_tmrExpand->setObjectName(QStringLiteral("tmrExpand"));
    // The timer is started anew by every expand or collapse and stops at its first tick, so it
    // acts as a restartable 250 ms delay.
    m_tmrExpand->setInterval(250);
    connect(m_tmrExpand, &QTimer::timeout, this, &TfrmPathChoose::tmrExpandTimer);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_stvDirectory);
    layout->addWidget(makeButtonStrip());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmPathChoose::setUpTree() {
    m_stvDirectory->setObjectName(QStringLiteral("stvDirectory"));
    m_stvDirectory->setModel(m_model);
    // Only column 0, the name, stays visible.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_stvDirectory->hideColumn(column);
    m_stvDirectory->setHeaderHidden(true);
    m_stvDirectory->setRootIsDecorated(false);
    m_stvDirectory->setIndentation(19);
    m_stvDirectory->sortByColumn(0, Qt::AscendingOrder);
    m_stvDirectory->setMinimumSize(310, 337);
    // Mouse presses arrive at the viewport, and key presses at the tree, so both need the filter.
    m_stvDirectory->viewport()->installEventFilter(this);
    m_stvDirectory->installEventFilter(this);
    // This expand happens before expanded is connected, so it does not touch the timer.
    // m_clickExpand stays false until the first expand or collapse by the user and 250 ms after
    // it.
    m_stvDirectory->expand(m_model->index(rootFolder));
    // Folders are read and sorted in the background; until the user takes over, keep the current
    // folder in view as the rows above it grow.
    connect(m_model, &QFileSystemModel::layoutChanged, this, &TfrmPathChoose::keepCurrentInView);
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &TfrmPathChoose::keepCurrentInView);
    connect(m_stvDirectory->verticalScrollBar(), &QScrollBar::sliderPressed, this,
            [this] { m_keepInView = false; });
    connect(m_stvDirectory, &QTreeView::expanded, this, &TfrmPathChoose::stvDirectoryExpandedOrCollapsed);
    connect(m_stvDirectory, &QTreeView::collapsed, this, &TfrmPathChoose::stvDirectoryExpandedOrCollapsed);
}

QWidget* TfrmPathChoose::makeButtonStrip() {
    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("pnlButtom"));
    bottom->setFrameStyle(QFrame::Box | QFrame::Plain);
    bottom->setFixedHeight(35);
    TPicButton* newFolder =
        makeDialogButton(QStringLiteral("pbtnNewFolder"), QStringLiteral("Create folder"), bottom);
    TPicButton* ok = makeDialogButton(QStringLiteral("pbtnChoose"), QStringLiteral("Ok"), bottom);
    TPicButton* cancel = makeDialogButton(QStringLiteral("pbtnCancel"), QStringLiteral("Cancel"), bottom);
    connect(newFolder, &TPicButton::clicked, this, &TfrmPathChoose::pbtnNewFolderClick);
    connect(ok, &TPicButton::clicked, this, &TfrmPathChoose::pbtnChooseClick);
    connect(cancel, &TPicButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(5, 0, 5, 0);
    buttons->setSpacing(8);
    buttons->addWidget(newFolder);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return bottom;
}

void TfrmPathChoose::setTarget(QLineEdit* target) {
    m_target = target;
}

bool TfrmPathChoose::setFolder(const QString& path) {
    // An invalid index means the tree cannot show that path. The view and m_keepInView are then
    // left unchanged.
    const QModelIndex index = folderIndexFor(*m_model, path);
    if (!index.isValid())
        return false;
    m_stvDirectory->setCurrentIndex(index);
    m_stvDirectory->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // Following is switched on again, so later loading keeps the new folder centred.
    m_keepInView = true;
    return true;
}

QString TfrmPathChoose::folder() const {
    const QModelIndex current = m_stvDirectory->currentIndex();
    // This is empty when no folder is current. Ok would then write an empty path, and the creator
    // would preset "/Converted".
    return current.isValid() ? m_model->filePath(current) : QString();
}

void TfrmPathChoose::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(event))
        pbtnChooseClick();
    else if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}

bool TfrmPathChoose::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Any of these events, on the tree or its viewport, hands scrolling back to the user.
    if (type == QEvent::MouseButtonPress || type == QEvent::Wheel || type == QEvent::KeyPress)
        m_keepInView = false;
    if (watched == m_stvDirectory->viewport() && type == QEvent::MouseButtonPress)
        stvDirectoryMouseDown(static_cast<QMouseEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

void TfrmPathChoose::pbtnChooseClick() {
    // m_target is a QPointer. If it was never set or has been destroyed, Ok only closes the
    // dialog.
    if (m_target)
        m_target->setText(folder());
    accept();
}

void TfrmPathChoose::pbtnNewFolderClick() {
    // The model does not watch the disk, but it reads in any folder it is asked for that it does not
    // know yet, so moving the tree to the new folder also makes it appear below its parent.
    TfrmFolderCreator creator(this, [this](const QString& path) { return setFolder(path); });
    creator.setPath(TfrmFolderCreator::presetPath(folder()));
    ModalRunner::exec(creator);
}

void TfrmPathChoose::stvDirectoryExpandedOrCollapsed() {
    // For example, after an expand at 0 ms, a press on the current folder at 100 ms does nothing,
    // and one at 300 ms expands it.
    m_clickExpand = false;
    m_tmrExpand->start();
}

void TfrmPathChoose::tmrExpandTimer() {
    // Stopping at the first tick makes each start a single 250 ms wait.
    m_tmrExpand->stop();
    m_clickExpand = true;
}

void TfrmPathChoose::stvDirectoryMouseDown(const QMouseEvent* event) {
    const QModelIndex index = m_stvDirectory->indexAt(event->position().toPoint());
    if (m_clickExpand && index.isValid() && index == m_stvDirectory->currentIndex())
        m_stvDirectory->expand(index);
}

void TfrmPathChoose::keepCurrentInView() {
    if (m_keepInView)
        m_stvDirectory->scrollTo(m_stvDirectory->currentIndex(), QAbstractItemView::PositionAtCenter);
}
