#pragma once

#include "app/tfrmftpsettings.h"

class QCheckBox;

// "Download settings": the download connection, whose path box is the local folder that receives
// downloads. That folder lives in the main window's own box, which Ok writes too, as it writes
// "Work only on this run's files" into onlyRunFiles.
class TfrmDownloadSettings : public TfrmFTPSettings {
    Q_OBJECT
public:
    TfrmDownloadSettings(TFTPSettings& settings, QLineEdit* edtDownSavePath, bool& onlyRunFiles,
                         QWidget* parent = nullptr);

protected:
    void Image4Click() override;
    void pathWritten(const QString& path) override;

private:
    QLineEdit* m_edtDownSavePath;
    bool& m_onlyRunFiles;
    QCheckBox* cbOnlyRunFiles;
};
