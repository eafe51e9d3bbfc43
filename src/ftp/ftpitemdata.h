#pragma once

#include <QString>
#include <QtGlobal>

// One entry the download or upload job works through: a row of the main list, or an entry found
// inside a folder it copies.
struct FTPItemData {
    bool Checked = false;
    QString Name;       // without any path; the remote name, argument of RETR, STOR, CWD and MKD
    QString LocalPath;  // the local file or folder: local parent folder + "/" + Name
    QString Ext;        // upper case, with its dot
    bool IsFile = true;
    qint64 Size = 0;  // all 64 bits: as listed by the server, or of the local file
};
