#pragma once

#include "ftp/ftpsettings.h"

#include <QString>

#include <optional>

// The texts of an FTP settings dialog and how they map onto a stored connection. The path box
// means the remote upload folder in one dialog and the local download folder in the other, so the
// caller names which field of the connection it stands for.
struct ConnectionFields {
    QString Host;
    QString Login;
    QString Password;
    QString Port;
    QString ProxyHost;
    QString ProxyLogin;
    QString ProxyPassword;
    QString ProxyPort;
    QString Path;
    bool OverwriteOld = false;
    TFTPDataMode DataMode = TFTPDataMode::Automatic;
    bool Tls = false;

    static ConnectionFields from(const TFTPSettings& settings, QString TFTPSettings::*pathField);
    // settings with every field replaced by the dialog's; nothing when a port text is not a port
    // number, error then says which.
    std::optional<TFTPSettings> applyTo(TFTPSettings settings, QString TFTPSettings::*pathField,
                                        QString* error) const;
};

// A whole number in decimal, as the user typed it (blanks around it and a sign allowed); nothing
// when it is not one, error then reads "'text' is not a valid integer value".
std::optional<int> integerFromText(const QString& text, QString* error);
// A port number, 1 to 65535, as integerFromText reads it; out of range, error then names the range.
std::optional<int> portFromText(const QString& text, QString* error);
// Whether a typed key may reach a port box that takes digits only: its text is a digit 0 to 9 or
// backspace. Keys without a printable text (moving, Tab, Escape, shortcuts) are not typing.
bool isPortKey(const QString& keyText);
