#pragma once

#include <QString>

#include <optional>

// The data port a passive-mode reply names. The address in a 227 reply is not returned: the
// session always connects to the control connection's peer, so a server that announces a private
// address behind NAT, or another machine altogether, cannot steer the data connection elsewhere.
class TFTPPassiveReply {
public:
    // "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)", parentheses optional.
    static std::optional<quint16> pasvPort(const QString& text);
    // "229 Entering Extended Passive Mode (|||port|)", any printable delimiter.
    static std::optional<quint16> epsvPort(const QString& text);
};
