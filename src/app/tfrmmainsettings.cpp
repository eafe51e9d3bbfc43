// Loading, saving and resetting the settings of the main window.
#include "app/tfrmmain.h"

#include "app/settingsstore.h"
#include "app/titemview.h"
#include "core/ensurefolder.h"
#include "core/writableplaces.h"
#include "jobs/outputformats.h"
#include "widgets/qualitybox.h"
#include "widgets/messagebox.h"
#include "widgets/tpicbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

void TfrmMain::ensureFolderOrReport(const QString& path) {
    if (path.isEmpty())
        MessageBox::error(this, QStringLiteral("Unable to create directory"));
    else
        ensureFolder(path);
}

void TfrmMain::applyWindowSettings(const MainSettings& s) {
    cbSource->setCurrentIndex(s.ItemSource);
    cbSourceChange();
    CurrSetupPanel = s.CurrSetupPanel;
    showSetupPanel(CurrSetupPanel);
    m_startMaximized = s.WindowMaximized;
    if (m_startMaximized)
        return;
    move(s.WindowBounds.topLeft());
    resize(s.WindowBounds.size().expandedTo(minimumSize()));
}

void TfrmMain::applyListSettings(const MainSettings& s) {
    if (!setTreeFolder(s.WorkPath))
        setTreeFolder(QDir::homePath());
    cbxViewStyle->setCurrentIndex(s.ViewMode);
    applyViewStyle(s.ViewMode);
    cbxSortBy->setCurrentIndex(s.SortBy);
    cbxFolderPlace->setCurrentIndex(s.FolderPlace);
    cbxMoveConverted->setChecked(s.MoveConverted);
    edtConvMovePath->setText(s.MovePath);
    ensureFolderOrReport(s.MovePath);
    imgGetMoveFolder->setEnabled(cbxMoveConverted->isChecked());
    cbFullListMode->setChecked(s.FullListMode);
    cbIncludeSubfolder->setChecked(s.IncludeSubfolder);
    cbHideZelvano->setChecked(s.HideZelvano);
    setDirTreeWidth(s.DirTreeWidth);
}

void TfrmMain::applyImageSettings(const MainSettings& s) {
    cbxImageConvertTo->setCurrentIndex(s.ImageConvertFormat);
    edtImageQuality->setValue(s.ImageConvertQuality);
    cbxStripMetadata->setChecked(s.ImageConvertStripMetadata);
    offerQualityForFormat();
    if (s.ImageConvertFormat == kTiffFormatIndex) {
        cbxSaveToTiff->setChecked(s.SaveToTiff);
        cbxSaveToTiff->setEnabled(true);
    }
    cbxImageAsItIs->setChecked(s.ImageAsItIs);
    cbximageWidthUnits->setCurrentIndex(s.WidthUnits);
    edtImageWidth->setText(s.ImageWidth);
    edtImageHeight->setText(s.ImageHeight);
    PrevWidthUnits = cbximageWidthUnits->currentIndex();
    cbViewLog->setChecked(s.ViewLog);
    cbReduceImage->setChecked(s.IPRReduceImage);
    cbFitImage->setChecked(s.IPRFitImage);
    cbRotateImage->setChecked(s.IPRRotateImage);
    cbLeaveBorders->setChecked(s.IPRLeaveBorders);
    cbCenterHorisontally->setChecked(s.IPRCenterHorisontally);
    cbCenterVertically->setChecked(s.IPRCenterVertically);
}

void TfrmMain::applyFtpSettings(const MainSettings& s) {
    UploadConnection = s.UploadConnection;
    cbUploadFiles->setChecked(s.UploadFiles);
    DownloadConnection = s.DownloadConnection;
    edtFTPPath->setText(s.FTPPath);
    edtDownSavePath->setText(s.DownSavePath);
    DownloadConnection.LocalPath = s.DownSavePath;
    OnlyRunFiles = s.DownOnlyRunFiles;
    TrustedCertificates = s.TrustedCertificates;
    ensureFolderOrReport(s.DownSavePath);
}

void TfrmMain::reportUnreadValues(const SettingsStore& store, const QStringList& outOfRange) {
    for (const QString& name : store.failures()) {
        MessageBox::error(this, QStringLiteral("Invalid data type for '%1'").arg(name));
        m_unreadValues.insert(name);
    }
    for (const QString& name : outOfRange) {
        MessageBox::error(this, QStringLiteral("Invalid value for '%1'").arg(name));
        m_unreadValues.insert(name);
    }
}

// A stored value that was not used is written again once the user has chosen an entry of its list.
void TfrmMain::releaseStoredValueOnChoice(QComboBox* selector, const QString& name) {
    connect(selector, &QComboBox::activated, this, [this, name] { m_unreadValues.remove(name); });
}

void TfrmMain::connectStoredValueReleases() {
    releaseStoredValueOnChoice(cbSource, QStringLiteral("ItemSource"));
    releaseStoredValueOnChoice(cbxViewStyle, QStringLiteral("ViewMode"));
    releaseStoredValueOnChoice(cbxSortBy, QStringLiteral("SortBy"));
    releaseStoredValueOnChoice(cbxFolderPlace, QStringLiteral("FolderPlace"));
    releaseStoredValueOnChoice(cbxImageConvertTo, QStringLiteral("ImageConvertFormat"));
    releaseStoredValueOnChoice(cbximageWidthUnits, QStringLiteral("WidthUnits"));
    connect(edtImageQuality, &QAbstractSpinBox::editingFinished, this,
            [this] { m_unreadValues.remove(QStringLiteral("ImageConvertQuality")); });
}

// A value the store cannot read, or a list index that names no entry, is reported and taken at its
// default; its stored text is left for the user to mend, and a store that cannot be read at all is
// not written over at the exit.
void TfrmMain::LoadSettings() {
    SettingsStore store;
    m_settingsReadable = store.isReadable();
    if (!m_settingsReadable)
        MessageBox::error(
            this, QStringLiteral("Cannot open file \"%1\". %2").arg(store.fileName(), store.readError()));
    const MainSettings defaults = defaultMainSettings(QRect(pos(), size()));
    MainSettings s = readMainSettings(store, defaults);
    m_passwords.load(store, s);
    if (m_passwords.movedOut())
        commitOrReport(store);
    reportUnreadValues(store, takeOutOfRangeSelectors(s, defaults));
    applyWindowSettings(s);
    applyListSettings(s);
    applyImageSettings(s);
    applyFtpSettings(s);
    // The folder was listed before the sort selectors were read: order it as they now say.
    if (cbSource->currentIndex() == 0)
        SortItems();
    pbRun->setEnabled(true);
    pbPrint->setEnabled(true);
    notePasswordPlace();
}

MainSettings TfrmMain::collectSettings() const {
    MainSettings s;
    s.ItemSource = cbSource->currentIndex();
    s.CurrSetupPanel = CurrSetupPanel;
    s.WindowMaximized = isMaximized();
    s.WindowBounds = QRect(pos(), size());
    s.WorkPath = treeFolder();
    s.ViewMode = cbxViewStyle->currentIndex();
    s.SortBy = cbxSortBy->currentIndex();
    s.FolderPlace = cbxFolderPlace->currentIndex();
    s.MoveConverted = cbxMoveConverted->isChecked();
    s.MovePath = edtConvMovePath->text();
    s.FullListMode = cbFullListMode->isChecked();
    s.IncludeSubfolder = cbIncludeSubfolder->isChecked();
    s.HideZelvano = cbHideZelvano->isChecked();
    s.DirTreeWidth = m_dirTreeWidth;
    s.ImageConvertFormat = cbxImageConvertTo->currentIndex();
    s.ImageConvertQuality = edtImageQuality->value();
    s.ImageConvertStripMetadata = cbxStripMetadata->isChecked();
    s.MultiBitmapSaving = cbxMultiBitmapSaving->currentIndex();
    s.SaveToTiff = cbxSaveToTiff->isChecked();
    s.ImageAsItIs = cbxImageAsItIs->isChecked();
    s.ImageWidth = edtImageWidth->text();
    s.ImageHeight = edtImageHeight->text();
    s.WidthUnits = cbximageWidthUnits->currentIndex();
    s.ViewLog = cbViewLog->isChecked();
    s.IPRReduceImage = cbReduceImage->isChecked();
    s.IPRFitImage = cbFitImage->isChecked();
    s.IPRRotateImage = cbRotateImage->isChecked();
    s.IPRLeaveBorders = cbLeaveBorders->isChecked();
    s.IPRCenterHorisontally = cbCenterHorisontally->isChecked();
    s.IPRCenterVertically = cbCenterVertically->isChecked();
    s.UploadConnection = UploadConnection;
    s.UploadFiles = cbUploadFiles->isChecked();
    s.DownloadConnection = DownloadConnection;
    s.FTPPath = edtFTPPath->text();
    s.DownSavePath = edtDownSavePath->text();
    s.DownOnlyRunFiles = OnlyRunFiles;
    s.TrustedCertificates = TrustedCertificates;
    return s;
}

void TfrmMain::SaveSettings() {
    writeSettings(writeMainSettings);
}

// The connections and the certificates trusted are written as soon as they change, so that a crash
// does not lose them; everything else waits for the exit.
void TfrmMain::storeConnectionSettings() {
    writeSettings(writeConnectionSettings);
}

// A store that could not be read when the program started is never written over.
void TfrmMain::writeSettings(SettingsWriter write) {
    if (!m_settingsReadable)
        return;
    SettingsStore store;
    const MainSettings settings = collectSettings();
    write(store, settings, m_unreadValues);
    m_passwords.save(store, settings, m_unreadValues);
    commitOrReport(store);
    notePasswordPlace();
}

void TfrmMain::commitOrReport(SettingsStore& store) {
    if (!store.commit())
        MessageBox::error(this, QStringLiteral("Failed to set data for '%1'").arg(store.fileName()));
}

// Said once a run, the first time a password has to stay in the settings file; the next change of the
// status line takes it away.
void TfrmMain::notePasswordPlace() {
    if (m_passwords.takeFallbackNotice())
        pnlStatus->setText(
            pnlStatus->text() +
            QStringLiteral("   No secret store answered: FTP passwords stay in the settings file."));
}

void TfrmMain::resetListOptions() {
    setTreeFolder(QDir::homePath());
    cbxViewStyle->setCurrentIndex(0);
    cbxSortBy->setCurrentIndex(0);
    cbxFolderPlace->setCurrentIndex(0);
    applyViewStyle(0);
    cbxMoveConverted->setChecked(false);
    edtConvMovePath->setText(defaultConvertedFolder());
    ensureFolder(edtConvMovePath->text());
    imgGetMoveFolder->setEnabled(false);
    cbFullListMode->setChecked(false);
    cbIncludeSubfolder->setChecked(false);
    cbHideZelvano->setChecked(false);
    setDirTreeWidth(217);
}

void TfrmMain::resetImageOptions() {
    cbxImageConvertTo->setCurrentIndex(0);
    edtImageQuality->setValue(kDefaultQuality);
    edtImageQuality->setEnabled(false);
    cbxStripMetadata->setChecked(false);
    cbxSaveToTiff->setChecked(false);
    cbxSaveToTiff->setEnabled(false);
    cbxMultiBitmapSaving->setCurrentIndex(0);
    cbxMultiBitmapSaving->setEnabled(false);
    cbxImageAsItIs->setChecked(true);
    cbximageWidthUnits->setCurrentIndex(0);
    edtImageWidth->setText(QStringLiteral("640"));
    edtImageHeight->setText(QStringLiteral("480"));
    PrevWidthUnits = 0;
}

// Puts the list and image options back to their first-run states on screen; the store is written
// at the next exit. The files source, the log and printing options and the FTP values stay.
void TfrmMain::ResetSettings() {
    if (isMaximized())
        showNormal();
    resetListOptions();
    resetImageOptions();
    for (const char* name : {"ViewMode", "SortBy", "FolderPlace", "ImageConvertFormat", "WidthUnits"})
        m_unreadValues.remove(QLatin1String(name));
    CurrSetupPanel = 1;
    showSetupPanel(CurrSetupPanel);
}
