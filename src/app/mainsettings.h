#pragma once

#include "ftp/ftpsettings.h"
#include "ftp/ftptrustedcertificates.h"

#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

class SettingsStore;

// Every setting of the main window, as kept in the store: the states of its option controls, its
// geometry, the current option panel, the two FTP connections and the server certificates trusted.
struct MainSettings {
    int ItemSource = 0;
    int CurrSetupPanel = 1;
    bool WindowMaximized = false;
    QRect WindowBounds{239, 239, 955, 704};
    QString WorkPath;
    int ViewMode = 0;
    int SortBy = 0;
    int FolderPlace = 0;
    bool MoveConverted = false;
    QString MovePath;
    bool FullListMode = false;
    bool IncludeSubfolder = false;
    bool HideZelvano = false;
    int DirTreeWidth = 217;
    int ImageConvertFormat = 0;
    int ImageConvertQuality = 0;  // of the lossy rows: 0 default, 1 to 100, 101 lossless
    bool ImageConvertStripMetadata = false;  // "Remove location and camera data"
    bool SaveToTiff = false;
    int MultiBitmapSaving = 0;
    bool ImageAsItIs = true;
    int WidthUnits = 0;
    QString ImageWidth = QStringLiteral("640");
    QString ImageHeight = QStringLiteral("480");
    bool ViewLog = false;
    bool IPRReduceImage = false;
    bool IPRFitImage = false;
    bool IPRRotateImage = false;
    bool IPRLeaveBorders = false;
    bool IPRCenterHorisontally = false;
    bool IPRCenterVertically = false;
    TFTPSettings UploadConnection;
    bool UploadFiles = false;
    TFTPSettings DownloadConnection;
    QString FTPPath;       // the remote folder of the FTP path bar
    QString DownSavePath;  // the local folder that receives downloads
    bool DownOnlyRunFiles = false;  // "Work only on this run's files"
    TFTPTrustedCertificates TrustedCertificates;
};

// A first run's settings: the home folder listed, "Converted" and "Downloaded" in the default folder
// of the writable places (beside the executable while its folder can be written).
MainSettings defaultMainSettings(const QRect& windowBounds);

// The FTP passwords are neither read nor written here: FtpPasswords keeps them.
// Reads the values in their stored order over the defaults. The window bounds are not read for a
// maximized window, "Build single tiff file" only for the TIFF format; the selector of multi-page
// saving is not read (it is written for the conversion of the run that saved it).
MainSettings readMainSettings(SettingsStore& store, const MainSettings& defaults);
// Puts every list index that names no entry of its list back to its default, and gives the names of
// those values in their stored order.
QStringList takeOutOfRangeSelectors(MainSettings& settings, const MainSettings& defaults);
// Writes every value in the save order, except the bounds of a maximized window, a current panel
// other than 0, 1 or 2, and the names in keep, whose stored texts stay as they are.
void writeMainSettings(SettingsStore& store, const MainSettings& settings, const QSet<QString>& keep = {});
// Only the values of the two FTP connections (what their settings dialogs edit) and the trusted
// certificates.
void writeConnectionSettings(SettingsStore& store, const MainSettings& settings, const QSet<QString>& keep = {});
