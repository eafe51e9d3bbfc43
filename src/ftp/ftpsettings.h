#pragma once

#include "ftp/ftpdatamode.h"

#include <QString>
#include <QStringList>

// One stored FTP connection: where to connect, how to log in, the proxy values (carried into
// every session, never contacted), the remote folder and the overwrite rule. The download
// connection also names the local folder that receives files. DataMode, Tls and the fingerprints
// of the server's certificates the user trusts go into every session made from it.
struct TFTPSettings {
    QString Host = QStringLiteral("127.0.0.1");
    QString User;
    QString Password;
    int Port = 21;
    QString ProxyHost;
    QString ProxyUser;
    QString ProxyPassword;
    int ProxyPort = 21;
    QString RemotePath;
    bool OverwriteOld = false;
    QString LocalPath;
    TFTPDataMode DataMode = TFTPDataMode::Automatic;
    bool Tls = false;
    QStringList TrustedFingerprints;

    // The download connection as a first run has it: LocalPath is the first-run "Downloaded"
    // folder of the writable places (needs a QCoreApplication).
    static TFTPSettings downloadDefaults();
    static TFTPSettings uploadDefaults() { return {}; }
};
