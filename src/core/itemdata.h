#pragma once

#include <QString>
#include <QtGlobal>

// The record behind one row of the item list: what the row shows and whether it is marked for the
// next job. Jobs copy these at their start.
struct ItemData {
    qint32 Count = 1;
    bool Marked = false;
    QString Name;
    QString FullPath;
    QString Ext;  // upper case, with its dot; empty when the name has none
    bool IsFile = true;
    double Stamp = 0;     // local rows: packed file-system date and time
    qint32 Size = 0;      // low 32 bits of the size in bytes; 0 for folders
    qint64 FullSize = 0;  // remote rows: the size as listed, all 64 bits, for the transfer's progress
};
