#pragma once

#include <QString>
#include <QtGlobal>

// One entry the download job works through: a row of the remote list, or an entry found inside a
// folder it copies.
struct FTPItemData {
    bool Checked = false;
    QString Name;       // the remote name without any path; also the argument of RETR and CWD
    QString LocalPath;  // where the file or folder goes: local parent folder + "/" + Name
    QString Ext;        // upper case, with its dot
    bool IsFile = true;
    qint64 Size = 0;  // as listed by the server, all 64 bits
};
