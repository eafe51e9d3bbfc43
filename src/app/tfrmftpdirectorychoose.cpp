#include "app/tfrmftpdirectorychoose.h"

#include "app/remotepath.h"
#include "ftp/ftpsession.h"
#include "widgets/dialogparts.h"
#include "widgets/messagebox.h"
#include "widgets/tpicbutton.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>

TfrmFTPDirectoryChoose::TfrmFTPDirectoryChoose(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_session(std::make_unique<TFTPSession>()),
      edtSelFolder(new QLineEdit(this)),
      Image1(new TPicButton(this)),
      lbHostFolders(new QListWidget(this)) {
    setObjectName(QStringLiteral("frmFTPDirectoryChoose"));
    setWindowTitle(QStringLiteral("FTP directory"));
    setSkyBlueBackground(this);
    m_session->setOnLoggedIn([this] { loggedIn(); });
    m_activation = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                           &TfrmFTPDirectoryChoose::bringToFront);

    edtSelFolder->setObjectName(QStringLiteral("edtSelFolder"));
    edtSelFolder->setReadOnly(true);
    edtSelFolder->setEnabled(false);
    edtSelFolder->setMinimumWidth(252);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(22, 22);
    Image1->setToolTip(QStringLiteral("Up one folder"));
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
    layout->addLayout(makeOkCancelRow(
                          this, [this] { accept(); }, 11),
                      2, 0, 1, 2);
    setFixedSize(sizeHint().expandedTo(QSize(283, 248)));
}

TfrmFTPDirectoryChoose::~TfrmFTPDirectoryChoose() {
    release();
}

void TfrmFTPDirectoryChoose::prepare(const QString& path) {
    edtSelFolder->setText(path);
    lbHostFolders->clear();
    lbHostFolders->addItem(QStringLiteral("Connecting..."));
}

bool TfrmFTPDirectoryChoose::connectSession() {
    m_loginStepFailed = false;
    return m_session->Connect() && !m_loginStepFailed;
}

QString TfrmFTPDirectoryChoose::folder() const {
    return edtSelFolder->text();
}

// A folder that is gone leaves the server in the login folder. "CWD " with nothing after it takes
// the server there where it is understood; a server that refuses it stays there anyway.
void TfrmFTPDirectoryChoose::loggedIn() {
    if (!edtSelFolder->text().isEmpty() && !m_session->EnterFolder(edtSelFolder->text())) {
        m_session->EnterFolder(QString());
        edtSelFolder->clear();
    }
    m_loginStepFailed = !listFolder();
}

// A refused listing empties the list rather than leave the names of another folder in it.
bool TfrmFTPDirectoryChoose::listFolder() {
    m_listing.clear();
    lbHostFolders->clear();
    const std::optional<QStringList> lines = m_session->ListFolder();
    if (!lines)
        return false;
    m_listing = *lines;
    if (m_session->IsConnected())
        lbHostFolders->addItems(remoteSubfolderNames(m_session->ListingEntries()));
    return true;
}

// The folder box follows the server only once it has moved, so that it always names the folder
// whose sub-folders the list shows.
void TfrmFTPDirectoryChoose::lbHostFoldersDblClick() {
    const QList<QListWidgetItem*> selected = lbHostFolders->selectedItems();
    if (selected.isEmpty())
        return;
    const QString name = selected.first()->text();
    if (!m_session->EnterFolder(name)) {
        reportRefusal();
        return;
    }
    edtSelFolder->setText(childRemotePath(edtSelFolder->text(), name));
    if (!listFolder())
        reportRefusal();
}

// CDUP is sent from the login folder too; the box, empty there, stays empty.
void TfrmFTPDirectoryChoose::Image1Click() {
    if (!m_session->LeaveFolder()) {
        reportRefusal();
        return;
    }
    edtSelFolder->setText(parentRemotePath(edtSelFolder->text()));
    if (!listFolder())
        reportRefusal();
}

void TfrmFTPDirectoryChoose::reportRefusal() {
    MessageBox::error(this, m_session->errorText());
}

void TfrmFTPDirectoryChoose::bringToFront(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive && isVisible()) {
        raise();
        activateWindow();
    }
}

void TfrmFTPDirectoryChoose::done(int result) {
    release();
    QDialog::done(result);
}

void TfrmFTPDirectoryChoose::release() {
    disconnect(m_activation);
    m_session->Disconnect();
    m_listing.clear();
}
