/*
 * Lets the user pick a folder on the server through a RemoteBrowser, one request at a time.
 * edtSelFolder holds the chosen path, relative to the login folder. Each user action builds a
 * BrowseRequest. Its answer comes back on answered and is dispatched by kind to refresh the list.
 * m_enteredFolder carries the name of an Enter or MakeFolder request over to its answer. A failed
 * connection ends the dialog with NotConnected, and every way out passes through release, which
 * closes the browser.
 */
#include "app/tfrmftpdirectorychoose.h"

#include "app/remotebrowser.h"
#include "app/remotepath.h"
#include "widgets/dialogparts.h"
#include "widgets/messagebox.h"
#include "widgets/modalrunner.h"
#include "widgets/tpicbutton.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>

TfrmFTPDirectoryChoose::TfrmFTPDirectoryChoose(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_browser(std::make_unique<RemoteBrowser>()),
      edtSelFolder(new QLineEdit(this)),
      Image1(new TPicButton(this)),
      lbHostFolders(new QListWidget(this)) {
    setObjectName(QStringLiteral("frmFTPDirectoryChoose"));
    setWindowTitle(QStringLiteral("FTP directory"));
    setSkyBlueBackground(this);
    connect(m_browser.get(), &RemoteBrowser::answered, this, &TfrmFTPDirectoryChoose::take);
    // Kept so that release can drop it as soon as the dialog is done.
    m_activation = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                           &TfrmFTPDirectoryChoose::bringToFront);

    edtSelFolder->setObjectName(QStringLiteral("edtSelFolder"));
    edtSelFolder->setReadOnly(true);
    edtSelFolder->setEnabled(false);
    edtSelFolder->setMinimumWidth(252);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(22, 22);
    Image1->setToolTip(QStringLiteral("Up one folder"));
    Image1->setCaption(Image1->toolTip());
    Image1->setPic(QIcon::fromTheme(QStringLiteral("go-up")).pixmap(QSize(20, 20)));
    connect(Image1, &TPicButton::clicked, this, &TfrmFTPDirectoryChoose::Image1Click);
    lbHostFolders->setObjectName(QStringLiteral("lbHostFolders"));
    lbHostFolders->setMinimumSize(273, 185);
    connect(lbHostFolders, &QListWidget::itemDoubleClicked, this,
            &TfrmFTPDirectoryChoose::lbHostFoldersDblClick);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 8, 6, 5);
    layout->setSpacing(5);
    layout->addWidget(edtSelFolder, 0, 0);
    layout->addWidget(Image1, 0, 1);
    layout->addWidget(lbHostFolders, 1, 0, 1, 2);
    QHBoxLayout* buttons = makeOkCancelRow(
        this, [this] { accept(); }, 11);
    TPicButton* newFolder =
        makeDialogButton(QStringLiteral("pbtnNewFolder"), QStringLiteral("New folder"), this);
    connect(newFolder, &TPicButton::clicked, this, &TfrmFTPDirectoryChoose::pbtnNewFolderClick);
    buttons->insertWidget(0, newFolder);
    layout->addLayout(buttons, 2, 0, 1, 2);
    // At least 283 by 248, larger if the contents need it, and fixed at that size.
    setFixedSize(sizeHint().expandedTo(QSize(283, 248)));
}

TfrmFTPDirectoryChoose::~TfrmFTPDirectoryChoose() {
    // Also reached when the dialog is destroyed without going through done.
    release();
}

void TfrmFTPDirectoryChoose::connectTo(const TFTPSettings& connection, const QString& path) {
    edtSelFolder->setText(path);
    // The placeholder stays until the connect answer refills or ends the dialog.
    lbHostFolders->clear();
    lbHostFolders->addItem(QStringLiteral("Connecting..."));
    BrowseRequest connect;
    connect.kind = BrowseRequest::Kind::Connect;
    connect.connection = connection;
    connect.folder = path;
    connect.atLogin = true;
    request(connect);
}

QString TfrmFTPDirectoryChoose::folder() const {
    return edtSelFolder->text();
}

bool TfrmFTPDirectoryChoose::isBusy() const {
    return m_browser->isBusy();
}

void TfrmFTPDirectoryChoose::request(const BrowseRequest& request) {
    // The busy cursor appears only when start took the request; take removes it.
    if (m_browser->start(request))
        lbHostFolders->setCursor(Qt::BusyCursor);
}

void TfrmFTPDirectoryChoose::take(const BrowseAnswer& answer) {
    lbHostFolders->unsetCursor();
    // Dispatch by kind: MakeFolder first, then every kind but Connect as a move, and Connect last.
    if (answer.kind == BrowseRequest::Kind::MakeFolder) {
        takeNewFolder(answer);
        return;
    }
    if (answer.kind != BrowseRequest::Kind::Connect) {
        takeMove(answer);
        return;
    }
    if (!answer.ok) {
        // Stored before done, since done closes the browser through release.
        m_failure = answer;
        done(NotConnected);
        return;
    }
    // An empty box names the login folder.
    if (answer.folderGone)
        edtSelFolder->clear();
    fillFolders(answer);
}

// The folder box follows the server only once it has moved, so that it always names the folder
// whose sub-folders the list shows. A refused listing empties the list rather than leave the names
// of another folder in it.
void TfrmFTPDirectoryChoose::takeMove(const BrowseAnswer& answer) {
    if (!answer.moved) {
        reportRefusal(answer.error);
        return;
    }
    // With the box at "pub", entering "docs" gives "pub/docs"; going up from "pub/docs" gives
    // "pub", and from "pub" the empty path.
    edtSelFolder->setText(answer.kind == BrowseRequest::Kind::Enter
                              ? childRemotePath(edtSelFolder->text(), m_enteredFolder)
                              : parentRemotePath(edtSelFolder->text()));
    fillFolders(answer);
    // The move stands even when the listing failed; fillFolders has already emptied the list.
    if (!answer.listed)
        reportRefusal(answer.error);
}

// A folder the server refused to make leaves the list as it was.
void TfrmFTPDirectoryChoose::takeNewFolder(const BrowseAnswer& answer) {
    if (!answer.made) {
        reportRefusal(answer.error);
        return;
    }
    fillFolders(answer);
    // Selects the new folder by the name as typed; when no item matches exactly, nothing is
    // selected.
    const QList<QListWidgetItem*> made = lbHostFolders->findItems(m_enteredFolder, Qt::MatchExactly);
    if (!made.isEmpty())
        lbHostFolders->setCurrentItem(made.first());
    if (!answer.listed)
        reportRefusal(answer.error);
}

void TfrmFTPDirectoryChoose::fillFolders(const BrowseAnswer& answer) {
    lbHostFolders->clear();
    // The list stays empty unless the answer both listed and is still connected.
    if (answer.listed && answer.connected)
        lbHostFolders->addItems(remoteSubfolderNames(answer.entries));
}

void TfrmFTPDirectoryChoose::lbHostFoldersDblClick() {
    const QList<QListWidgetItem*> selected = lbHostFolders->selectedItems();
    // Ignored while a request runs, so that m_enteredFolder is not overwritten before the earlier
    // answer arrives.
    if (selected.isEmpty() || isBusy())
        return;
    BrowseRequest enter;
    enter.kind = BrowseRequest::Kind::Enter;
    enter.folder = selected.first()->text();
    // takeMove joins this name onto the box only once the server has moved.
    m_enteredFolder = enter.folder;
    request(enter);
}

// CDUP is sent from the login folder too; the box, empty there, stays empty.
void TfrmFTPDirectoryChoose::Image1Click() {
    BrowseRequest up;
    up.kind = BrowseRequest::Kind::Up;
    request(up);
}

void TfrmFTPDirectoryChoose::pbtnNewFolderClick() {
    if (isBusy())
        return;
    QInputDialog nameBox(this);
    nameBox.setObjectName(QStringLiteral("NewFolderName"));
    nameBox.setWindowTitle(QStringLiteral("New folder"));
    nameBox.setLabelText(QStringLiteral("Name :"));
    // A name of only spaces is refused; any other name is sent untrimmed.
    if (ModalRunner::exec(nameBox) != QDialog::Accepted || nameBox.textValue().trimmed().isEmpty())
        return;
    BrowseRequest make;
    make.kind = BrowseRequest::Kind::MakeFolder;
    make.folder = nameBox.textValue();
    // takeNewFolder looks this name up to select the new item.
    m_enteredFolder = make.folder;
    request(make);
}

void TfrmFTPDirectoryChoose::reportRefusal(const TFTPError& error) {
    MessageBox::error(this, error.Text);
}

void TfrmFTPDirectoryChoose::bringToFront(Qt::ApplicationState state) {
    // Acts only when the whole application turns active while the dialog is shown, bringing it
    // back in front.
    if (state == Qt::ApplicationActive && isVisible()) {
        raise();
        activateWindow();
    }
}

void TfrmFTPDirectoryChoose::done(int result) {
    // Release comes first, so the browser is closed and the activation hook dropped before exec
    // returns the result.
    release();
    QDialog::done(result);
}

void TfrmFTPDirectoryChoose::release() {
    disconnect(m_activation);
    m_browser->close();
    lbHostFolders->unsetCursor();
}
