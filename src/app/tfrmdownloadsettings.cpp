/*
 * Extends the FTP settings dialog with the download folder and a check box for working only on
 * this run's files. Both are copied back to the caller's objects when the path is written.
 */
#include "app/tfrmdownloadsettings.h"

#include "widgets/openpathchooser.h"

#include <QCheckBox>
#include <QLineEdit>

TfrmDownloadSettings::TfrmDownloadSettings(TFTPSettings& settings, QLineEdit* edtDownSavePath,
                                           bool& onlyRunFiles, QWidget* parent)
    : TfrmFTPSettings(QStringLiteral("Download settings"), QStringLiteral("Save downloaded files to :"),
                      settings, &TFTPSettings::LocalPath, parent),
      m_edtDownSavePath(edtDownSavePath),
      m_onlyRunFiles(onlyRunFiles),
      cbOnlyRunFiles(new QCheckBox(QStringLiteral("Work only on this run's files"), this)) {
    setObjectName(QStringLiteral("frmDownloadSettings"));
    // The path box starts from the main window's box.
    pathBox()->setText(edtDownSavePath->text());
    cbOnlyRunFiles->setObjectName(QStringLiteral("cbOnlyRunFiles"));
    cbOnlyRunFiles->setToolTip(
        QStringLiteral("Convert and upload only the files this command downloads and converts, not the "
                       "files already in the download folder or the folder of converted files"));
    cbOnlyRunFiles->setChecked(onlyRunFiles);
    addBelowPath(cbOnlyRunFiles);
}

void TfrmDownloadSettings::Image4Click() {
    // The chooser fills the dialog's own path box; the main window's box changes only in
    // pathWritten.
    openPathChooser(pathBox());
}

void TfrmDownloadSettings::pathWritten(const QString& path) {
    m_edtDownSavePath->setText(path);
    // onlyRunFiles refers to the caller's flag, which changes only here, so leaving the dialog
    // without writing keeps it as it was.
    m_onlyRunFiles = cbOnlyRunFiles->isChecked();
}
