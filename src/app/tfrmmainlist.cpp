// The item list of the main window: listing, sorting, the status line, marking and double clicks.
#include "app/tfrmmain.h"

#include "app/itemlistmodel.h"
#include "app/remotebrowser.h"
#include "app/shellopen.h"
#include "app/titemview.h"
#include "core/locallisting.h"
#include "widgets/foldertree.h"
#include "widgets/messagebox.h"
#include "widgets/tpicbutton.h"

#include <QAction>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Deleter for unique_ptr, so the opened DIR handle is closed on every way out of folderReadError.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Why a folder that is there cannot be read, in the system's words; empty when it can, or when it is
// gone. A folder that cannot be read lists as empty, which must not pass for one that is.
QString folderReadError(const QString& folder) {
    // A folder that is missing or is not a directory reports no error; only an existing folder
    // that opendir refuses yields text.
    if (!QFileInfo(folder).isDir())
        return {};
    // encodeName gives the path in the local 8-bit encoding that opendir expects.
    const std::unique_ptr<DIR, DirCloser> dir(opendir(QFile::encodeName(folder).constData()));
    // errno is read right after the failed opendir, before any other call can change it.
    return dir ? QString() : QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

// Returns false and leaves the tree as it is when the model has no index for the path. Otherwise
// the change of current index reaches stvDirectoryChange, which relists the folder when the source
// is Drive.
bool TfrmMain::setTreeFolder(const QString& path) {
    const QModelIndex index = folderIndexFor(*m_folderModel, path);
    if (!index.isValid())
        return false;
    stvDirectory->setCurrentIndex(index);
    stvDirectory->scrollTo(index);
    // From here on, keepTreeFolderInView scrolls back to this folder whenever the model reloads or
    // re-sorts.
    m_keepTreeInView = true;
    return true;
}

// The tree reads and sorts folders in the background: until the user takes over, the current folder
// stays in view as the rows above it change.
void TfrmMain::keepTreeFolderInView() {
    if (m_keepTreeInView)
        stvDirectory->scrollTo(stvDirectory->currentIndex());
}

// Empty when the tree has no current folder; ListLocalFolder then lists nothing and records no
// read error.
QString TfrmMain::treeFolder() const {
    const QModelIndex current = stvDirectory->currentIndex();
    return current.isValid() ? m_folderModel->filePath(current) : QString();
}

bool TfrmMain::IsImageExtension(const QString& extension) const {
    return isImageExtension(m_imageExtensions, CurrSetupPanel, extension);
}

// The rule captures this and reads the subfolder box when it is built, so a change to the box
// after this call is not seen. The rule must not outlive the window.
MarkingRules TfrmMain::markingRules() const {
    return {[this](const QString& extension) { return IsImageExtension(extension); },
            cbIncludeSubfolder->isChecked()};
}

// The selection is cleared before the rows go, so selectedRows never names rows that no longer
// exist.
void TfrmMain::ClearItems() {
    lvItems->clearSelection();
    m_items->clear();
}

// Only lists; callers that want order call SortItems afterwards.
void TfrmMain::RefreshItems() {
    ClearItems();
    if (isRemoteSource())
        ListRemoteFolder();
    else
        ListLocalFolder();
}

void TfrmMain::ListLocalFolder() {
    const QString folder = treeFolder();
    if (!folder.isEmpty()) {
        const LocalListingOptions options{cbFullListMode->isChecked(), cbIncludeSubfolder->isChecked(),
                                          CurrSetupPanel};
        m_items->append(listLocalFolder(folder, m_imageExtensions, options));
    }
    // Computed after the listing, because an unreadable folder lists as empty and the status line
    // must tell the two cases apart.
    m_folderReadError = folder.isEmpty() ? QString() : folderReadError(folder);
    UpdateStatus();
}

void TfrmMain::SortItems() {
    // While a remote listing is still arriving, the flag asks for another sort once it lands. The
    // rows already present are sorted now anyway.
    if (isRemoteSource() && m_browser->isBusy())
        m_sortWhenListed = true;
    // Case-sensitive, locale-aware comparison, so the order follows the user's language rather
    // than raw code points.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    m_items->sortRows(cbxSortBy->currentIndex(), cbxFolderPlace->currentIndex(), collator);
}

void TfrmMain::UpdateStatus() {
    QString text = itemStatusText(m_items->rowCount(), countMarked(m_items->rows()));
    // The read error and the open-request note apply only to the Drive source, and the remote note
    // only to FTP. Each note is joined with three spaces.
    if (!m_folderReadError.isEmpty() && !isRemoteSource())
        text += QStringLiteral("   This folder cannot be read: %1").arg(m_folderReadError);
    if (!m_openNote.isEmpty() && !isRemoteSource())
        text += QStringLiteral("   ") + m_openNote;
    if (!m_remoteNote.isEmpty() && isRemoteSource())
        text += QStringLiteral("   ") + m_remoteNote;
    pnlStatus->setText(text);
}

void TfrmMain::acCheckAllExecute() {
    const MarkingRules rules = markingRules();
    m_items->changeRecords([&rules](QList<ItemData>& rows) { checkAll(rows, rules); });
    UpdateStatus();
}

void TfrmMain::acUncheckAllExecute() {
    m_items->changeRecords([](QList<ItemData>& rows) { uncheckAll(rows); });
    UpdateStatus();
}

void TfrmMain::acSwitchSelectedExecute() {
    const QList<int> selected = lvItems->selectedRows();
    // With nothing selected no mark changes, but the status line is still refreshed.
    if (!selected.isEmpty()) {
        const MarkingRules rules = markingRules();
        m_items->changeRecords([&](QList<ItemData>& rows) { switchSelected(rows, selected, rules); });
    }
    UpdateStatus();
}

void TfrmMain::stvDirectoryChange() {
    // The note from an open request no longer applies once the folder changes, whatever the
    // source.
    m_openNote.clear();
    // Index 0 is the Drive source; under FTP the tree is hidden and its changes list nothing.
    if (cbSource->currentIndex() != 0)
        return;
    RefreshItems();
    SortItems();
}

void TfrmMain::cbFullListModeClick() {
    RefreshItems();
    SortItems();
}

// "Drive" closes the connection, shows the folder tree and lists its folder; "FTP" shows the path bar,
// and the list stays empty until a connection lists the remote folder.
void TfrmMain::cbSourceChange() {
    const bool remote = isRemoteSource();
    m_openNote.clear();
    if (!remote) {
        // The connection is closed before the tree takes over, so no remote answer can fill the
        // list afterwards.
        closeRemote();
        m_remoteNote.clear();
    }
    stvDirectory->setVisible(!remote);
    pnlFTP->setVisible(remote);
    if (remote) {
        ClearItems();
        UpdateStatus();
        return;
    }
    RefreshItems();
    SortItems();
}

// Opens a file with its program, or enters a folder: the tree moves into it, which lists it sorted,
// and the list is then built again in the order the file system gives.
void TfrmMain::lvItemsDblClick() {
    const QList<int> selected = lvItems->selectedRows();
    if (selected.isEmpty())
        return;
    // The row is copied, not referenced, because setTreeFolder and RefreshItems below clear the
    // model's rows.
    const ItemData row = m_items->rows().at(selected.first());
    if (isRemoteSource()) {
        enterRemoteFolder(row);
        return;
    }
    if (row.IsFile) {
        ShellOpen::openPathOrSay(row.FullPath, this);
        return;
    }
    // The path is built from the tree's folder and the row's name, not from the row's FullPath.
    const QString path = treeFolder() + u'/' + row.Name;
    if (!setTreeFolder(path)) {
        MessageBox::error(this, QStringLiteral("Error setting path: \"%1\"").arg(path));
        return;
    }
    RefreshItems();
}

void TfrmMain::showOpenRequest(const OpenRequest& request) {
    QStringList notes;
    QStringList unlisted;
    if (!request.folder.isEmpty()) {
        if (isRemoteSource()) {
            // A request that names a folder switches to Drive first, so the tree is visible and
            // its folder is listed.
            cbSource->setCurrentIndex(0);
            cbSourceChange();
        }
        if (setTreeFolder(request.folder))
            unlisted = markOnly(request.markedNames);
        else
            notes << QStringLiteral("Error setting path: \"%1\"").arg(request.folder);
    }
    notes << openRequestNote(request, unlisted);
    // Dropping empty notes keeps join from leaving stray separators; for example, notes of "" and
    // "x" give just "x".
    notes.removeAll(QString());
    m_openNote = notes.join(QStringLiteral("   "));
    UpdateStatus();
}

// No names leave the marks as listed.
QStringList TfrmMain::markOnly(const QStringList& names) {
    QStringList unmarked;
    if (!names.isEmpty()) {
        const MarkingRules rules = markingRules();
        // The global ::markOnly does the marking and gives back the names it could not mark.
        m_items->changeRecords([&](QList<ItemData>& rows) { unmarked = ::markOnly(rows, names, rules); });
    }
    return unmarked;
}

// Every button press goes through the action's trigger, so the button and any shortcut reach the
// same slot. addAction makes the shortcut work anywhere in the window.
QAction* TfrmMain::makeAction(const char* objectName, const char* caption, TPicButton* button,
                              void (TfrmMain::*execute)()) {
    auto* action = new QAction(QString::fromLatin1(caption), this);
    action->setObjectName(QString::fromLatin1(objectName));
    addAction(action);
    connect(action, &QAction::triggered, this, execute);
    if (button)
        connect(button, &TPicButton::clicked, action, &QAction::trigger);
    return action;
}

void TfrmMain::connectReactions() {
    makeAction("acCheckAll", "Check All", pbCheckAll, &TfrmMain::acCheckAllExecute);
    makeAction("acUncheckAll", "Uncheck All", pbUnCheckAll, &TfrmMain::acUncheckAllExecute);
    makeAction("acSwitchSelected", "Switch Selected", pbSwitchSelected, &TfrmMain::acSwitchSelectedExecute);
    makeAction("acConvert", "Convert", pbRun, &TfrmMain::acConvertExecute);
    // The platform's standard help key also triggers Help.
    makeAction("acHelp", "Help", pbHelp, &TfrmMain::acHelpExecute)->setShortcut(QKeySequence::HelpContents);
    makeAction("acAbout", "About", pbAbout, &TfrmMain::acAboutExecute);
    makeAction("acExit", "Exit", pbExit, &TfrmMain::acExitExecute);
    // Print has no action, so its button is connected straight to its slot and it has no shortcut.
    connect(pbPrint, &TPicButton::clicked, this, &TfrmMain::pbPrintClick);
    connect(pbConnect, &TPicButton::clicked, this, &TfrmMain::pbConnectClick);
    connect(pbDisconnect, &TPicButton::clicked, this, &TfrmMain::pbDisconnectClick);
    connect(imgFtpDirUp, &TPicButton::clicked, this, &TfrmMain::imgFtpDirUpClick);
    connect(edtFTPPath, &QLineEdit::returnPressed, this, &TfrmMain::edtFTPPathReturnPressed);
    connect(m_browser.get(), &RemoteBrowser::answered, this, &TfrmMain::takeRemoteAnswer);
    connect(m_browser.get(), &RemoteBrowser::closedByServer, this, &TfrmMain::remoteClosedByServer);
    connect(lvItems, &QAbstractItemView::doubleClicked, this, &TfrmMain::lvItemsDblClick);
    // selectionModel exists only once makeFolderTree has set the model, so this connection depends
    // on buildWindow having run.
    connect(stvDirectory->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmMain::stvDirectoryChange);
    // Both layout changes and finished folder loads move the view back to the current folder while
    // m_keepTreeInView is set.
    connect(m_folderModel, &QFileSystemModel::layoutChanged, this, &TfrmMain::keepTreeFolderInView);
    connect(m_folderModel, &QFileSystemModel::directoryLoaded, this, &TfrmMain::keepTreeFolderInView);
    stvDirectory->viewport()->installEventFilter(this);
    connectOptionReactions();
}
