#pragma once

#include <QString>

// One stored FTP connection: where to connect, how to log in, the proxy values (carried into
// every session, never contacted), the remote folder and the overwrite rule. The download
// connection also names the local folder that receives files.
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

    // The download connection as a first run has it: LocalPath is the first-run "Downloaded"
    // folder of the writable places (needs a QCoreApplication).
    static TFTPSettings downloadDefaults();
    static TFTPSettings uploadDefaults() { return {}; }
};
