#pragma once

#include <QString>

// The proxy block of a session. Owners copy their stored proxy values into it; the mode stays
// None, so a session always connects straight to its host and never sends these values.
struct TFTPProxy {
    enum class Mode { None };

    QString ProxyHost;
    QString ProxyUser;
    QString ProxyPassword;
    int ProxyPort = 21;
    Mode ProxyMode = Mode::None;
};
