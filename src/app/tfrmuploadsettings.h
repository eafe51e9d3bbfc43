#pragma once

#include "app/tfrmftpsettings.h"
#include "ftp/ftptrustedcertificates.h"

#include <functional>

struct TFTPSettings;

// "Upload settings": the upload connection, whose path box is the folder on the server that
// receives uploads. Browsing connects to the server as the fields stand, confirmed or not, and
// lets the user pick that folder.
class TfrmUploadSettings : public TfrmFTPSettings {
    Q_OBJECT
public:
    explicit TfrmUploadSettings(TFTPSettings& settings, QWidget* parent = nullptr);
    // The certificates trusted by host, used and added to when browsing, and what follows each one
    // added; none when not set.
    void setTrustedCertificates(TFTPTrustedCertificates* trusted, std::function<void()> onTrusted = {}) {
        m_trusted = trusted;
        m_onTrusted = std::move(onTrusted);
    }

protected:
    void Image4Click() override;

private:
    void browseServer(const TFTPSettings& typed);

    TFTPTrustedCertificates* m_trusted = nullptr;
    std::function<void()> m_onTrusted;
};
