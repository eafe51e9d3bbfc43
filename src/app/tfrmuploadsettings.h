#pragma once

#include "app/tfrmftpsettings.h"

// "Upload settings": the upload connection, whose path box is the folder on the server that
// receives uploads. Browsing connects to the server as the fields stand, confirmed or not, and
// lets the user pick that folder.
class TfrmUploadSettings : public TfrmFTPSettings {
    Q_OBJECT
public:
    TfrmUploadSettings(TFTPSettings& settings, TFTPSession& mainSession, QWidget* parent = nullptr);

protected:
    void Image4Click() override;

private:
    bool browseServer();
};
