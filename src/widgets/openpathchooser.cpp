#include "widgets/openpathchooser.h"

#include "widgets/messagebox.h"
#include "widgets/modalrunner.h"
#include "widgets/tfrmpathchoose.h"

#include <QLineEdit>

bool openPathChooser(QLineEdit* target) {
    TfrmPathChoose chooser(target->window());
    chooser.setTarget(target);
    if (!chooser.setFolder(target->text())) {
        MessageBox::error(target->window(), QStringLiteral("Error setting path: \"%1\"").arg(target->text()));
        return false;
    }
    ModalRunner::exec(chooser);
    return true;
}
