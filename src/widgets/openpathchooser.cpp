/*
 * Opens the folder chooser for a path box and falls back to the nearest folder above the box's
 * text.
 */
#include "widgets/openpathchooser.h"

#include "widgets/messagebox.h"
#include "widgets/modalrunner.h"
#include "widgets/tfrmpathchoose.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Tries the folders above path, nearest first; only an absolute path has any.
bool setNearestFolderAbove(TfrmPathChoose& chooser, const QString& path) {
    if (!QDir::isAbsolutePath(path))
        return false;
    QString folder = QDir::cleanPath(path);
    // QFileInfo::path gives the parent and stops changing at the root, so "/a/b/c" tries "/a/b",
    // "/a" and "/" and then ends.
    for (QString above = QFileInfo(folder).path(); above != folder; above = QFileInfo(folder).path()) {
        folder = above;
        if (chooser.setFolder(folder))
            return true;
    }
    return false;
}

}  // namespace

bool openPathChooser(QLineEdit* target) {
    TfrmPathChoose chooser(target->window());
    chooser.setTarget(target);
    if (!chooser.setFolder(target->text())) {
        // The error appears even when the chooser then opens at a folder above.
        MessageBox::error(target->window(), QStringLiteral("Error setting path: \"%1\"").arg(target->text()));
        if (!setNearestFolderAbove(chooser, target->text()))
            return false;
    }
    // The dialog's result is not used; true only means the chooser was opened.
    ModalRunner::exec(chooser);
    return true;
}
