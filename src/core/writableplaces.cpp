#include "core/writableplaces.h"

#include "core/ensurefolder.h"
#include "core/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString withSeparator(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A relative $XDG_STATE_HOME is no state folder at all and is passed over, as for every XDG folder.
QString stateFolder(const PlaceFacts& facts) {
    const QString base = QDir::isAbsolutePath(facts.stateHome) ? facts.stateHome
                                                               : facts.home + QStringLiteral("/.local/state");
    return withSeparator(QDir::cleanPath(base + QStringLiteral("/Zelvano")));
}

// Asked with the rights the process writes with (its effective ids and capabilities), not those of
// the user who started it.
bool canWriteInto(const QString& folder) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

WritablePlaces choosePlaces(const PlaceFacts& facts) {
    if (facts.programFolderWritable)
        return {facts.programFolder, facts.programFolder};
    const QString pictures = facts.pictures.isEmpty() ? facts.home : facts.pictures;
    return {stateFolder(facts), withSeparator(QDir::cleanPath(pictures))};
}

WritablePlaces writablePlaces() {
    PlaceFacts facts;
    facts.programFolder = programFolder();
    facts.programFolderWritable = canWriteInto(facts.programFolder);
    facts.stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    facts.home = QDir::homePath();
    facts.pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return choosePlaces(facts);
}

// The logs name the user's files, so a state folder made here is for its owner's eyes only.
QString workLogPath(const QString& name) {
    const QString folder = writablePlaces().logFolder;
    if (folder != programFolder() && !QFileInfo::exists(folder) && ensureFolder(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder + name;
}

QString defaultConvertedFolder() {
    return writablePlaces().defaultsFolder + QStringLiteral("Converted");
}

QString defaultDownloadedFolder() {
    return writablePlaces().defaultsFolder + QStringLiteral("Downloaded");
}
