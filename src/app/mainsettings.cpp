/*
 * Reads and writes MainSettings through a SettingsStore by name. readMainSettings starts from the
 * defaults and lets each stored value override its field. takeOutOfRangeSelectors restores the
 * default of any index field that falls outside its range. Writing goes through Writer, which
 * skips every name in the keep set so those stored texts stay untouched. writeConnectionSettings
 * writes only the connection part. FTP passwords are neither read nor written here.
 */
#include "app/mainsettings.h"

#include "app/settingsstore.h"
#include "core/writableplaces.h"
#include "jobs/outputformats.h"

#include <QDir>

namespace {

QString name(const char* text) {
    // The setting names are ASCII literals, taken as Latin-1.
    return QString::fromLatin1(text);
}

// Reads one FTP connection but its passwords (FtpPasswords keeps those); prefix is "UpFTP" or "DownFTP".
void readConnection(SettingsStore& store, const QString& prefix, TFTPSettings& c) {
    c.Host = store.text(prefix + QStringLiteral("Host"), c.Host);
    c.User = store.text(prefix + QStringLiteral("User"), c.User);
    c.Port = store.integer(prefix + QStringLiteral("Port"), c.Port);
    c.ProxyHost = store.text(prefix + QStringLiteral("ProxyHost"), c.ProxyHost);
    c.ProxyUser = store.text(prefix + QStringLiteral("ProxyUser"), c.ProxyUser);
    c.ProxyPort = store.integer(prefix + QStringLiteral("ProxyPort"), c.ProxyPort);
    // The three-way data mode is stored under a name ending in "Passive".
    const int mode = store.integer(prefix + QStringLiteral("Passive"), int(c.DataMode));
    // Any stored number other than Passive's or Active's falls back to Automatic; a stored 7, for
    // example, becomes Automatic.
    c.DataMode = mode == int(TFTPDataMode::Passive) || mode == int(TFTPDataMode::Active)
                     ? TFTPDataMode(mode)
                     : TFTPDataMode::Automatic;
    c.Tls = store.boolean(prefix + QStringLiteral("Tls"), c.Tls);
}

void readWindow(SettingsStore& store, MainSettings& s) {
    // Only a stored 1 means maximized; any other number, or no value, means not maximized.
    s.WindowMaximized = store.integer(name("WindowState"), 0) == 1;
    // When maximized, the stored bounds are not read and the default bounds stay.
    if (s.WindowMaximized)
        return;
    QRect& b = s.WindowBounds;
    // Each field is read with the default as its fallback, so missing names keep the caller's
    // bounds; moveLeft and moveTop shift the rectangle without changing its size.
    b.moveLeft(store.integer(name("WindowLeft"), b.left()));
    b.moveTop(store.integer(name("WindowTop"), b.top()));
    b.setHeight(store.integer(name("WindowHeight"), b.height()));
    b.setWidth(store.integer(name("WindowWidth"), b.width()));
}

void readImageOptions(SettingsStore& store, MainSettings& s) {
    s.ImageConvertFormat = store.integer(name("ImageConvertFormat"), s.ImageConvertFormat);
    s.ImageConvertQuality = store.integer(name("ImageConvertQuality"), s.ImageConvertQuality);
    s.ImageConvertStripMetadata = store.boolean(name("ImageConvertStripMetadata"), s.ImageConvertStripMetadata);
    // SaveToTiff is read only when the stored format is the TIFF index; otherwise the default
    // stays, although writing always stores it.
    if (s.ImageConvertFormat == kTiffFormatIndex)
        s.SaveToTiff = store.boolean(name("SaveToTiff"), s.SaveToTiff);
    s.ImageAsItIs = store.boolean(name("ImageAsItIs"), s.ImageAsItIs);
    s.WidthUnits = store.integer(name("WidthUnits"), s.WidthUnits);
    s.ImageWidth = store.text(name("ImageWidth"), s.ImageWidth);
    s.ImageHeight = store.text(name("ImageHeight"), s.ImageHeight);
    s.ViewLog = store.boolean(name("ViewLog"), s.ViewLog);
    s.IPRReduceImage = store.boolean(name("IPRReduceImage"), s.IPRReduceImage);
    s.IPRFitImage = store.boolean(name("IPRFitImage"), s.IPRFitImage);
    s.IPRRotateImage = store.boolean(name("IPRRotateImage"), s.IPRRotateImage);
    s.IPRLeaveBorders = store.boolean(name("IPRLeaveBorders"), s.IPRLeaveBorders);
    s.IPRCenterHorisontally = store.boolean(name("IPRCenterHorisontally"), s.IPRCenterHorisontally);
    s.IPRCenterVertically = store.boolean(name("IPRCenterVertically"), s.IPRCenterVertically);
}

void readFtp(SettingsStore& store, MainSettings& s) {
    readConnection(store, name("UpFTP"), s.UploadConnection);
    s.UploadConnection.RemotePath = store.text(name("UpFTPPath"), s.UploadConnection.RemotePath);
    s.UploadConnection.OverwriteOld =
        store.boolean(name("UpFTPOverwriteOld"), s.UploadConnection.OverwriteOld);
    s.UploadFiles = store.boolean(name("UploadFiles"), s.UploadFiles);
    readConnection(store, name("DownFTP"), s.DownloadConnection);
    // The download remote path is stored as DownFTPPath but held in FTPPath.
    s.FTPPath = store.text(name("DownFTPPath"), s.FTPPath);
    s.DownSavePath = store.text(name("DownFTPSavePath"), s.DownSavePath);
    s.DownloadConnection.OverwriteOld =
        store.boolean(name("DownOwerOldFiles"), s.DownloadConnection.OverwriteOld);
    s.DownOnlyRunFiles = store.boolean(name("DownOnlyRunFiles"), s.DownOnlyRunFiles);
    // The trusted certificates are kept as one text, converted through toText and fromText; when
    // the name is absent the default text is parsed back.
    s.TrustedCertificates = TFTPTrustedCertificates::fromText(
        store.text(name("FTPTrustedCertificates"), s.TrustedCertificates.toText()));
}

// Leaves out the names whose stored texts must stay as they are.
class Writer {
public:
    // Writer holds references, so the store and the keep set must outlive it; names are matched
    // exactly.
    Writer(SettingsStore& store, const QSet<QString>& keep) : m_store(store), m_keep(keep) {}
    void integer(const char* n, int value) {
        if (!m_keep.contains(name(n)))
            m_store.setInteger(name(n), value);
    }
    void boolean(const char* n, bool value) {
        if (!m_keep.contains(name(n)))
            m_store.setBoolean(name(n), value);
    }
    void text(const char* n, const QString& value) {
        if (!m_keep.contains(name(n)))
            m_store.setText(name(n), value);
    }

private:
    SettingsStore& m_store;
    const QSet<QString>& m_keep;
};

void writeWindowAndList(Writer& w, const MainSettings& s) {
    w.integer("ItemSource", s.ItemSource);
    // Written as 1 or 0, which is what readWindow checks for.
    w.integer("WindowState", s.WindowMaximized ? 1 : 0);
    // While maximized, the stored bounds are left as they were, so the last normal bounds remain
    // in the store.
    if (!s.WindowMaximized) {
        w.integer("WindowLeft", s.WindowBounds.left());
        w.integer("WindowTop", s.WindowBounds.top());
        w.integer("WindowHeight", s.WindowBounds.height());
        w.integer("WindowWidth", s.WindowBounds.width());
    }
    w.text("WorkPath", s.WorkPath);
    w.integer("ViewMode", s.ViewMode);
    w.integer("SortBy", s.SortBy);
    w.integer("FolderPlace", s.FolderPlace);
    w.boolean("MoveConverted", s.MoveConverted);
    w.text("MovePath", s.MovePath);
    w.boolean("FullListMode", s.FullListMode);
    w.boolean("IncludeSubfolder", s.IncludeSubfolder);
    w.boolean("HideZelvano", s.HideZelvano);
    w.integer("DirTreeWidth", s.DirTreeWidth);
    // Only values 0 to 2 are written; any other value leaves the stored one unchanged, although
    // reading takes any number.
    if (s.CurrSetupPanel >= 0 && s.CurrSetupPanel <= 2)
        w.integer("CurrSetupPanel", s.CurrSetupPanel);
}

void writeImageOptions(Writer& w, const MainSettings& s) {
    w.integer("ImageConvertFormat", s.ImageConvertFormat);
    w.integer("ImageConvertQuality", s.ImageConvertQuality);
    w.boolean("ImageConvertStripMetadata", s.ImageConvertStripMetadata);
    w.integer("MultiBitmapSaving", s.MultiBitmapSaving);
    w.boolean("SaveToTiff", s.SaveToTiff);
    w.boolean("ImageAsItIs", s.ImageAsItIs);
    w.text("ImageWidth", s.ImageWidth);
    w.text("ImageHeight", s.ImageHeight);
    w.integer("WidthUnits", s.WidthUnits);
    w.boolean("ViewLog", s.ViewLog);
    w.boolean("IPRReduceImage", s.IPRReduceImage);
    w.boolean("IPRFitImage", s.IPRFitImage);
    w.boolean("IPRRotateImage", s.IPRRotateImage);
    w.boolean("IPRLeaveBorders", s.IPRLeaveBorders);
    w.boolean("IPRCenterHorisontally", s.IPRCenterHorisontally);
    w.boolean("IPRCenterVertically", s.IPRCenterVertically);
}

void writeConnection(Writer& w, const TFTPSettings& c, bool upload) {
    w.text(upload ? "UpFTPHost" : "DownFTPHost", c.Host);
    w.text(upload ? "UpFTPUser" : "DownFTPUser", c.User);
    w.integer(upload ? "UpFTPPort" : "DownFTPPort", c.Port);
    w.text(upload ? "UpFTPProxyHost" : "DownFTPProxyHost", c.ProxyHost);
    w.text(upload ? "UpFTPProxyUser" : "DownFTPProxyUser", c.ProxyUser);
    w.integer(upload ? "UpFTPProxyPort" : "DownFTPProxyPort", c.ProxyPort);
    // The mode's integer goes under the "Passive" name that readConnection reads back.
    w.integer(upload ? "UpFTPPassive" : "DownFTPPassive", int(c.DataMode));
    w.boolean(upload ? "UpFTPTls" : "DownFTPTls", c.Tls);
}

// What the two FTP settings dialogs edit, and the certificates trusted.
void writeConnections(Writer& w, const MainSettings& s) {
    writeConnection(w, s.UploadConnection, true);
    w.text("UpFTPPath", s.UploadConnection.RemotePath);
    w.boolean("UpFTPOverwriteOld", s.UploadConnection.OverwriteOld);
    writeConnection(w, s.DownloadConnection, false);
    // DownFTPPath is written by writeFtp, not here, so writeConnectionSettings leaves the download
    // remote path alone.
    w.text("DownFTPSavePath", s.DownSavePath);
    w.boolean("DownOwerOldFiles", s.DownloadConnection.OverwriteOld);
    w.boolean("DownOnlyRunFiles", s.DownOnlyRunFiles);
    w.text("FTPTrustedCertificates", s.TrustedCertificates.toText());
}

void writeFtp(Writer& w, const MainSettings& s) {
    writeConnections(w, s);
    w.boolean("UploadFiles", s.UploadFiles);
    // UploadFiles and DownFTPPath are written only with the full settings.
    w.text("DownFTPPath", s.FTPPath);
}

}  // namespace

// The folders come from the home directory and the writable-places helpers; the caller supplies
// the window bounds.
MainSettings defaultMainSettings(const QRect& windowBounds) {
    MainSettings s;
    s.WindowBounds = windowBounds;
    s.WorkPath = QDir::homePath();
    s.MovePath = defaultConvertedFolder();
    s.DownSavePath = defaultDownloadedFolder();
    s.UploadConnection = TFTPSettings::uploadDefaults();
    s.DownloadConnection = TFTPSettings::downloadDefaults();
    return s;
}

QStringList takeOutOfRangeSelectors(MainSettings& s, const MainSettings& defaults) {
    struct Selector {
        const char* name;
        // A pointer to member lets one table check each index field of s and read its counterpart
        // in defaults.
        int MainSettings::*index;
        // count is the exclusive upper bound: valid indices run from 0 to count - 1.
        int count;
    };
    static constexpr Selector kSelectors[] = {
        {"ItemSource", &MainSettings::ItemSource, 2},
        {"ViewMode", &MainSettings::ViewMode, 4},
        {"SortBy", &MainSettings::SortBy, 4},
        {"FolderPlace", &MainSettings::FolderPlace, 3},
        {"ImageConvertFormat", &MainSettings::ImageConvertFormat, kOutputFormatCount},
        {"ImageConvertQuality", &MainSettings::ImageConvertQuality, kLosslessQuality + 1},
        {"WidthUnits", &MainSettings::WidthUnits, 3},
    };
    QStringList names;
    for (const Selector& selector : kSelectors) {
        int& index = s.*selector.index;
        // For example, SortBy 4 against a count of 4 fails, takes the default and adds "SortBy" to
        // the list, while SortBy 3 stays.
        if (index >= 0 && index < selector.count)
            continue;
        index = defaults.*selector.index;
        names << name(selector.name);
    }
    // The list is empty when every selector was in range.
    return names;
}

MainSettings readMainSettings(SettingsStore& store, const MainSettings& defaults) {
    // Each read passes the current field as its fallback, so a name absent from the store keeps
    // the default.
    MainSettings s = defaults;
    s.ItemSource = store.integer(name("ItemSource"), s.ItemSource);
    // CurrSetupPanel is not in the selector table and is read without any range check.
    s.CurrSetupPanel = store.integer(name("CurrSetupPanel"), s.CurrSetupPanel);
    readWindow(store, s);
    s.WorkPath = store.text(name("WorkPath"), s.WorkPath);
    s.ViewMode = store.integer(name("ViewMode"), s.ViewMode);
    s.SortBy = store.integer(name("SortBy"), s.SortBy);
    s.FolderPlace = store.integer(name("FolderPlace"), s.FolderPlace);
    s.MoveConverted = store.boolean(name("MoveConverted"), s.MoveConverted);
    s.MovePath = store.text(name("MovePath"), s.MovePath);
    s.FullListMode = store.boolean(name("FullListMode"), s.FullListMode);
    s.IncludeSubfolder = store.boolean(name("IncludeSubfolder"), s.IncludeSubfolder);
    s.HideZelvano = store.boolean(name("HideZelvano"), s.HideZelvano);
    s.DirTreeWidth = store.integer(name("DirTreeWidth"), s.DirTreeWidth);
    readImageOptions(store, s);
    readFtp(store, s);
    return s;
}

// Writes the window, list, image and FTP settings; names in keep are skipped.
void writeMainSettings(SettingsStore& store, const MainSettings& settings, const QSet<QString>& keep) {
    Writer w(store, keep);
    writeWindowAndList(w, settings);
    writeImageOptions(w, settings);
    writeFtp(w, settings);
}

// Writes only what the two FTP dialogs edit, plus the trusted certificates.
void writeConnectionSettings(SettingsStore& store, const MainSettings& settings, const QSet<QString>& keep) {
    Writer w(store, keep);
    writeConnections(w, settings);
}
