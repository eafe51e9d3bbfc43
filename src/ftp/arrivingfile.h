#pragma once

#include "ftp/owneddescriptor.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// A fetched file while it arrives: a file without a name in the target's folder, which takes the
// target's name only once it is kept, so a broken or killed fetch leaves nothing behind and an old copy
// as it was. Where the file system has no unnamed files, a hidden temporary name beside the target
// stands in and is removed unless kept. Nothing is synced here (a sync per file costs more than a small
// file's transfer): syncKeptFiles makes a run's files durable at its end.
class ArrivingFile {
public:
    explicit ArrivingFile(QString target);
    ~ArrivingFile();
    ArrivingFile(const ArrivingFile&) = delete;
    ArrivingFile& operator=(const ArrivingFile&) = delete;

    bool open();
    bool write(const QByteArray& block);
    // Gives the file the target's name; an existing target is replaced only when mayReplace, otherwise
    // keeping fails.
    bool keep(bool mayReplace);
    QString errorString() const { return m_error; }

private:
    bool fail(int code);
    bool takeName(bool mayReplace);
    bool linkTo(const QByteArray& name);
    void startWriteBack();

    QString m_target;
    OwnedDescriptor m_fd{-1};
    QByteArray m_namedTemporary;  // empty while the file has no name
    off_t m_written = 0;
    off_t m_handedToDisk = 0;
    QString m_error;
};

// Writes the files at paths, and the folders that hold them, to the disk.
void syncKeptFiles(const QStringList& paths);
