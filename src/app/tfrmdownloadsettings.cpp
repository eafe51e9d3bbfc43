#include "app/tfrmdownloadsettings.h"

#include "widgets/openpathchooser.h"

#include <QLineEdit>

TfrmDownloadSettings::TfrmDownloadSettings(TFTPSettings& settings, QLineEdit* edtDownSavePath,
                                           QWidget* parent)
    : TfrmFTPSettings(QStringLiteral("Download settings"), QStringLiteral("Save downloaded files to :"),
                      settings, &TFTPSettings::LocalPath, parent),
      m_edtDownSavePath(edtDownSavePath) {
    setObjectName(QStringLiteral("frmDownloadSettings"));
    pathBox()->setText(edtDownSavePath->text());
}

void TfrmDownloadSettings::Image4Click() {
    openPathChooser(pathBox());
}

void TfrmDownloadSettings::pathWritten(const QString& path) {
    m_edtDownSavePath->setText(path);
}
