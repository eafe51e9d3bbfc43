#pragma once

#include "app/tfrmftpsettings.h"
#include "ftp/ftptrustedcertificates.h"

// "Upload settings": the upload connection, whose path box is the folder on the server that
// receives uploads. Browsing connects to the server as the fields stand, confirmed or not, and
// lets the user pick that folder.
class TfrmUploadSettings : public TfrmFTPSettings {
    Q_OBJECT
public:
    TfrmUploadSettings(TFTPSettings& settings, TFTPSession& mainSession, QWidget* parent = nullptr);
    // The certificates trusted by host, used and added to when browsing; none when not set.
    void setTrustedCertificates(TFTPTrustedCertificates* trusted) { m_trusted = trusted; }

protected:
    void Image4Click() override;

private:
    bool browseServer();

    TFTPTrustedCertificates* m_trusted = nullptr;
};
