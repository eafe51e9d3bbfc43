/*
 * Gives the executable's folder with a "/" appended, so that file names can be joined to it
 * directly.
 */
#include "app/programfolder.h"

#include <QCoreApplication>

QString programFolder() {
    return QCoreApplication::applicationDirPath() + u'/';
}
