// Creation and closing of the main window, and its commands other than marking.
#include "app/tfrmmain.h"

#include "app/helpwindow.h"
#include "app/itemlistmodel.h"
#include "app/modulesecretstore.h"
#include "app/remotebrowser.h"
#include "app/shellicons.h"
#include "app/shellopen.h"
#include "app/titemview.h"
#include "core/ensurefolder.h"
#include "core/programfolder.h"
#include "widgets/messagebox.h"
#include "widgets/modalrunner.h"
#include "widgets/openpathchooser.h"
#include "widgets/taboutbox.h"
#include "widgets/tpicbutton.h"
#include "widgets/wheelguard.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

// m_items receives the icon cache made just before it: members are initialised in declaration
// order, and m_icons is declared ahead of m_items.
TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent),
      m_browser(std::make_unique<RemoteBrowser>()),
      m_passwords(std::make_unique<ModuleSecretStore>()),
      m_icons(new ShellIcons),
      m_items(new ItemListModel(m_icons.get(), this)) {
    buildWindow();
    connectReactions();
    WheelGuard::installOnApplication(this);
    pbDisconnect->hide();
    CurrSetupPanel = 1;
    // Loaded before setDecorations receives the two images, which are empty when a file could not
    // be opened.
    loadDataFiles();
    lvItems->setDecorations(TopDecoration, BottomDecoration);
    LoadSettings();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::reportOpenFailure(const QString& path, const QString& reason) {
    MessageBox::error(this, QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

QImage TfrmMain::loadDecoration(const QString& relativePath) {
    const QString path = programFolder() + relativePath;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportOpenFailure(path, file.errorString());
        // A file that cannot be opened is reported and yields an empty image; the caller goes on
        // either way.
        return {};
    }
    QImage picture;
    // The data is decoded as BMP whatever the file's contents claim.
    if (!picture.loadFromData(file.readAll(), "BMP"))
        reportOpenFailure(path, QStringLiteral("Bitmap image is not valid"));
    return picture;
}

// A data file that cannot be read is reported and left out: without the extension list no file
// counts as an image, without a decoration the list's background stays plain. The settings are
// loaded all the same, so that closing the window keeps them.
void TfrmMain::loadDataFiles() {
    const QString listPath = programFolder() + QStringLiteral("img_ext.lst");
    QString reason;
    m_imageExtensions = ImageExtensions::load(listPath, &reason);
    // Only a non-empty reason counts as a failure; the returned list is kept either way.
    if (!reason.isEmpty())
        reportOpenFailure(listPath, reason);
    TopDecoration = loadDecoration(QStringLiteral("images/items_top.bmp"));
    BottomDecoration = loadDecoration(QStringLiteral("images/items_bottom.bmp"));
}

void TfrmMain::showCentred() {
    // With no primary screen there is no centring, but the window is still shown.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect bounds = geometry();
        bounds.moveCenter(screen->availableGeometry().center());
        // geometry() excludes the frame and pos() includes it, so their difference is the frame
        // offset. For example, with an offset of (8,31) and a centred client corner at (400,200),
        // the window moves to (392,169).
        move(bounds.topLeft() - (geometry().topLeft() - pos()));
    }
    if (m_startMaximized)
        showMaximized();
    else
        show();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    const auto answer = MessageBox::show(this, QMessageBox::Question, QStringLiteral("Confirm"),
                                         QStringLiteral("Do You really want to exit now?"),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Any answer but Yes, including closing the box, keeps the window open.
    if (answer != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    closeRemote();
    ClearItems();
    SaveSettings();
    event->accept();
}

const QStringList& TfrmMain::iconExtensions() const {
    return m_icons->extensions();
}

// A desktop that cannot open the page, for want of a browser, leaves it to the program's own window.
void TfrmMain::acHelpExecute() {
    const QString page = programFolder() + QStringLiteral("Manual/ZelvanoHelp.htm");
    // A missing page goes straight to the program's own help window, which then reports why it
    // cannot be shown.
    if (!QFile::exists(page)) {
        showHelpWindow(page);
        return;
    }
    // The fallback runs only when the desktop cannot open the page; page is captured by value.
    ShellOpen::openOrElse(QUrl::fromLocalFile(page), this, [this, page] { showHelpWindow(page); });
}

void TfrmMain::showHelpWindow(const QString& page) {
    QString reason;
    if (!HelpWindow::showPage(page, this, &reason))
        MessageBox::error(this, QStringLiteral("The help page \"%1\" cannot be shown. %2").arg(page, reason));
}

void TfrmMain::acAboutExecute() {
    TAboutBox about(this);
    ModalRunner::exec(about);
}

void TfrmMain::acExitExecute() {
    close();
}

void TfrmMain::pbOpenFolderClick() {
    ensureFolder(edtConvMovePath->text());
    ShellOpen::openPathOrSay(edtConvMovePath->text(), this);
}

void TfrmMain::imgGetMoveFolderClick() {
    // Clicks are ignored while the image is disabled.
    if (imgGetMoveFolder->isEnabled())
        openPathChooser(edtConvMovePath);
}

void TfrmMain::imgGetDownFolderClick() {
    // The folder is ensured before the chooser opens, as the open-folder button does for the move
    // path.
    ensureFolder(edtDownSavePath->text());
    openPathChooser(edtDownSavePath);
}
