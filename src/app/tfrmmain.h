#pragma once

#include "app/browserequest.h"
#include "app/commandreport.h"
#include "app/ftppasswords.h"
#include "app/itemmarking.h"
#include "app/mainsettings.h"
#include "app/openrequest.h"
#include "core/imageextensions.h"
#include "ftp/downjob.h"
#include "ftp/ftpsettings.h"
#include "ftp/upjob.h"
#include "jobs/convparams.h"
#include "jobs/prnparams.h"

#include <QImage>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ItemListModel;
class QAction;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSplitter;
class QTreeView;
class ShellIcons;
class RemoteBrowser;
struct TFTPError;
class TItemView;
class TPicButton;

// The main window: the button bar, the FTP path bar, the folder tree, the item list with its marks,
// the option panel and the status line. It owns every setting of the program as the state of its
// controls, loads them when it is created and saves them when it closes.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The first showing: centred on the screen at the loaded size, maximized when it was.
    void showCentred();

    // Lists the folder of the files and folders the program was started with, marking the files named
    // there; the status line names the paths left out.
    void showOpenRequest(const OpenRequest& request);

    // Moves the folder tree to path; false when the tree cannot show a folder there.
    bool setTreeFolder(const QString& path);
    QString treeFolder() const;

    // The item list.
    void RefreshItems();
    void SortItems();
    void UpdateStatus();
    bool IsImageExtension(const QString& extension) const;
    ItemListModel* items() const { return m_items; }
    const QStringList& iconExtensions() const;

    void LoadSettings();
    void SaveSettings();
    // Writes the two FTP connections and the trusted certificates at once.
    void storeConnectionSettings();
    void ResetSettings();

    // The FTP source's connection as the last answer of the browsing session left it, and whether a
    // request of it is running.
    bool remoteConnected() const;
    bool remoteBusy() const;

    // What a job takes from the window when it starts: the options as the controls hold them.
    ConvOptions conversionOptions() const;
    PrnParams printParams() const;
    DownParams downloadParams() const;
    UpParams uploadParams() const;
    // The print window's last act: the main window shown again in its former state, its list
    // laid out anew. It stays disabled until the command ends.
    void restoreAfterPrinting();
    // Whether printing has anywhere to go; the system's default printer unless replaced.
    using PrinterCheck = std::function<bool()>;
    void setPrinterCheck(PrinterCheck check) { m_printerCheck = std::move(check); }

    int CurrSetupPanel = 1;
    int PrevWidthUnits = 0;
    bool JobCancelled = false;
    Qt::WindowStates SavedWindowState;
    TFTPSettings UploadConnection;
    TFTPSettings DownloadConnection;
    bool OnlyRunFiles = false;  // "Work only on this run's files" of the download settings
    TFTPTrustedCertificates TrustedCertificates;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Layout of the regions.
    void buildWindow();
    QWidget* makeButtonBar();
    QWidget* makeFtpBar();
    QWidget* makeMiddle();
    QWidget* makeStatusLine();
    void makeFolderTree();
    void makeItemView();
    QScrollArea* makeOptionPanel();
    QWidget* makeSwitcherPanel();
    QWidget* makeImagesPanel();
    QWidget* makeSwitcherSourceGroup(QWidget* parent);
    QWidget* makeSwitcherFoldersGroup(QWidget* parent);
    QWidget* makeSizeGroup(QWidget* parent);
    QWidget* makePrintingGroup(QWidget* parent);
    TPicButton* makeBarButton(const char* objectName, const char* caption, int symbol);
    QCheckBox* makeCheckBox(const char* objectName, const char* caption, QWidget* parent);
    QComboBox* makeSelector(const char* objectName, const QStringList& entries, QWidget* parent);
    void setDirTreeWidth(int width);
    void connectReactions();
    QAction* makeAction(const char* objectName, const char* caption, TPicButton* button,
                        void (TfrmMain::*execute)());
    void connectOptionReactions();

    // Creation.
    void loadDataFiles();
    QImage loadDecoration(const QString& relativePath);
    void reportOpenFailure(const QString& path, const QString& reason);

    // Commands.
    void acCheckAllExecute();
    void acUncheckAllExecute();
    void acSwitchSelectedExecute();
    void acConvertExecute();
    void pbPrintClick();

    // The job launcher.
    void runCommand(void (TfrmMain::*steps)());
    void tellComplete();
    bool commandStopped() const;
    void BeginWork();
    void EndWork();
    void convertSteps();
    void printSteps();
    QStringList RunConversion();
    void RunPrinting();
    void tellNoPrinter();
    QString conversionStopReason() const;
    static QString logStopReason(const QString& logName);
    void viewLogAfterJob(const QString& logName);
    // The FTP transfers of a command.
    void convertFromFtp();
    void printFromFtp();
    QStringList RunDownload();
    void RebaseItems(const QString& folder);
    void uploadConverted(const QString& folder, const QStringList& outputs);
    void takeRunFilesForUpload(const QStringList& outputs);
    QString convertedFolder(const QString& rootPath) const;
    void showConvertedFolder(const QString& folder);
    void RunUpload();
    void askToTrustUploadServer();
    void acHelpExecute();
    void showHelpWindow(const QString& page);
    void acAboutExecute();
    void acExitExecute();
    void pbOpenFolderClick();
    void imgGetMoveFolderClick();
    void imgGetDownFolderClick();
    // The FTP settings dialogs.
    void pbDownFTPSettingsClick();
    void pbUpFTPSettingsClick();
    void settingsConfirmed();

    // Rules between the option controls.
    void UpdateSizeControls();
    void cbxImageConvertToChange();
    void offerQualityForFormat();
    void cbxMoveConvertedClick();
    void cbxViewStyleChange();
    void applyViewStyle(int index);
    void cbximageWidthUnitsChange();
    bool filterSizeKey(QObject* edit, const QKeyEvent* event);
    void showSetupPanel(int panel);

    // The list.
    void ListLocalFolder();
    void ClearItems();
    void stvDirectoryChange();
    void keepTreeFolderInView();
    void cbSourceChange();
    void cbFullListModeClick();
    void lvItemsDblClick();

    // The FTP source of the list.
    bool isRemoteSource() const;
    void ListRemoteFolder();
    void pbConnectClick();
    void pbDisconnectClick();
    void showConnected(bool connected);
    void imgFtpDirUpClick();
    void enterRemoteFolder(const ItemData& row);
    void edtFTPPathReturnPressed();
    QString listedFolder() const;
    bool startRemote(const BrowseRequest& request, const QString& busyText);
    void endRemoteBusy();
    void cancelRemote();
    void closeRemote();
    void takeRemoteAnswer(const BrowseAnswer& answer);
    void takeConnectAnswer(const BrowseAnswer& answer);
    void takeBrowseAnswer(const BrowseAnswer& answer);
    void refuseFolderChange(const BrowseAnswer& answer);
    void showRemoteListing(const BrowseAnswer& answer);
    void showConnectionClosed(const QString& note);
    void remoteClosedByServer(const TFTPError& error);
    void reportRefusal(const TFTPError& error);
    MarkingRules markingRules() const;
    QStringList markOnly(const QStringList& names);

    // Settings.
    MainSettings collectSettings() const;
    using SettingsWriter = void (*)(SettingsStore&, const MainSettings&, const QSet<QString>&);
    void writeSettings(SettingsWriter write);
    void commitOrReport(SettingsStore& store);
    void notePasswordPlace();
    void applyWindowSettings(const MainSettings& s);
    void applyListSettings(const MainSettings& s);
    void applyImageSettings(const MainSettings& s);
    void applyFtpSettings(const MainSettings& s);
    void ensureFolderOrReport(const QString& path);
    void reportUnreadValues(const SettingsStore& store, const QStringList& outOfRange);
    void releaseStoredValueOnChoice(QComboBox* selector, const QString& name);
    void connectStoredValueReleases();
    void resetListOptions();
    void resetImageOptions();

    ImageExtensions m_imageExtensions;
    QImage TopDecoration;
    QImage BottomDecoration;
    std::unique_ptr<RemoteBrowser> m_browser;
    QString m_pathAsked;  // the path box's folder once the running request has moved
    // The remote folder the list shows, from the login folder; none before the first listing.
    std::optional<QString> m_listedFolder;
    QString m_statusBeforeRequest;  // the status line a cancelled request gives back
    QString m_remoteNote;           // why the connection was closed, below the item counts
    bool m_refreshWanted = false;   // a refresh asked for while a request ran
    bool m_sortWhenListed = false;  // a sort asked for while the listing was on its way
    bool m_startMaximized = false;
    // What the running command left undone, and whether a step stopped it (no printer, a download
    // that fell short); a cancel is JobCancelled.
    CommandReport m_report;
    bool m_stepFailed = false;
    // The files this run brought into the folder the next job works on (the download's before a
    // conversion, the conversion's before an upload); unset where no such step came before.
    std::optional<QSet<QString>> m_runFiles;
    bool m_settingsReadable = false;
    QSet<QString> m_unreadValues;
    FtpPasswords m_passwords;
    int m_dirTreeWidth = 217;
    QString m_folderReadError;  // why the listed folder could not be read; empty when it could
    QString m_openNote;         // the paths of the start that were left out of the listed folder
    bool m_keepTreeInView = false;
    PrinterCheck m_printerCheck;

    std::unique_ptr<ShellIcons> m_icons;
    ItemListModel* m_items;

    QWidget* Panel2 = nullptr;
    QWidget* pnlFTP = nullptr;
    QLabel* pnlStatus = nullptr;
    QSplitter* m_splitter = nullptr;
    QFileSystemModel* m_folderModel = nullptr;
    QTreeView* stvDirectory = nullptr;
    TItemView* lvItems = nullptr;
    QScrollArea* sbSetup = nullptr;
    QWidget* tbarPanelSwitcher = nullptr;
    QWidget* pnlImagesSetup = nullptr;

    TPicButton* pbCheckAll = nullptr;
    TPicButton* pbUnCheckAll = nullptr;
    TPicButton* pbSwitchSelected = nullptr;
    TPicButton* pbRun = nullptr;
    TPicButton* pbPrint = nullptr;
    TPicButton* pbAbout = nullptr;
    TPicButton* pbExit = nullptr;
    TPicButton* pbHelp = nullptr;

    QLineEdit* edtFTPPath = nullptr;
    TPicButton* imgFtpDirUp = nullptr;
    TPicButton* pbConnect = nullptr;
    TPicButton* pbDisconnect = nullptr;

    QCheckBox* cbFullListMode = nullptr;
    QCheckBox* cbIncludeSubfolder = nullptr;
    QComboBox* cbxViewStyle = nullptr;
    QComboBox* cbxSortBy = nullptr;
    QComboBox* cbxFolderPlace = nullptr;
    QComboBox* cbSource = nullptr;
    QCheckBox* cbxMoveConverted = nullptr;
    TPicButton* pbOpenFolder = nullptr;
    QLineEdit* edtConvMovePath = nullptr;
    TPicButton* imgGetMoveFolder = nullptr;
    TPicButton* pbDownFTPSettings = nullptr;
    QLineEdit* edtDownSavePath = nullptr;
    TPicButton* imgGetDownFolder = nullptr;
    QCheckBox* cbUploadFiles = nullptr;
    TPicButton* pbUpFTPSettings = nullptr;
    QCheckBox* cbHideZelvano = nullptr;
    QCheckBox* cbViewLog = nullptr;
    TPicButton* sbtnResetSettings = nullptr;

    QComboBox* cbxImageConvertTo = nullptr;
    class QualityBox* edtImageQuality = nullptr;
    QCheckBox* cbxSaveToTiff = nullptr;
    QCheckBox* cbxStripMetadata = nullptr;
    QComboBox* cbxMultiBitmapSaving = nullptr;
    QCheckBox* cbxImageAsItIs = nullptr;
    QLineEdit* edtImageWidth = nullptr;
    QLineEdit* edtImageHeight = nullptr;
    QComboBox* cbximageWidthUnits = nullptr;
    QCheckBox* cbReduceImage = nullptr;
    QCheckBox* cbFitImage = nullptr;
    QCheckBox* cbRotateImage = nullptr;
    QCheckBox* cbLeaveBorders = nullptr;
    QCheckBox* cbCenterHorisontally = nullptr;
    QCheckBox* cbCenterVertically = nullptr;
};
