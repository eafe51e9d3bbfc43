#pragma once

#include <QDateTime>
#include <QString>

enum class TFTPEntryKind { Directory, File, Link };

// One entry of a remote listing. Modified is null when the listing gave no readable date.
// Name is the server's text as listed: it is not a safe local path (see isSafeLocalName).
struct TFTPListEntry {
    QString RawLine;
    QString Name;
    TFTPEntryKind Kind = TFTPEntryKind::File;
    qint64 Size = 0;
    QDateTime Modified;
    QString Owner;
    QString Group;
    QString Permissions;
    QString LinkTarget;

    // False for names that would leave the folder they are joined to, or that no local
    // file system takes: empty, ".", "..", or holding "/" or a NUL.
    static bool isSafeLocalName(const QString& name);
    // "." or "..": the folder itself or its parent, never an entry of its own.
    static bool isDotName(const QString& name);
    bool hasSafeLocalName() const { return isSafeLocalName(Name); }
};
