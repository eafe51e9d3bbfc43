/*
 * Maps dialog texts to and from TFTPSettings and checks typed numbers. from and applyTo take
 * pathField as a pointer to member, so one struct serves both path fields. applyTo reads the ports
 * through portFromText, which narrows integerFromText to the port range. isPortKey filters the
 * keys typed into port boxes.
 */
#include "app/connectionfields.h"

ConnectionFields ConnectionFields::from(const TFTPSettings& s, QString TFTPSettings::*pathField) {
    // Ports become decimal text; the order in the braces must follow the member order of
    // ConnectionFields.
    return {s.Host,       s.User,         s.Password,      QString::number(s.Port),
            s.ProxyHost,  s.ProxyUser,    s.ProxyPassword, QString::number(s.ProxyPort),
            s.*pathField, s.OverwriteOld, s.DataMode,      s.Tls};
}

// Both port texts are read before anything is written, so a refused Confirm leaves the stored
// connection as it was.
std::optional<TFTPSettings> ConnectionFields::applyTo(TFTPSettings s, QString TFTPSettings::*pathField,
                                                      QString* error) const {
    // A bad port stops here, before the proxy port is read, so error names only the first bad
    // text.
    const std::optional<int> port = portFromText(Port, error);
    if (!port)
        return std::nullopt;
    const std::optional<int> proxyPort = portFromText(ProxyPort, error);
    if (!proxyPort)
        return std::nullopt;
    s.Host = Host;
    s.User = Login;
    s.Password = Password;
    s.Port = *port;
    s.ProxyHost = ProxyHost;
    s.ProxyUser = ProxyLogin;
    s.ProxyPassword = ProxyPassword;
    s.ProxyPort = *proxyPort;
    s.*pathField = Path;
    s.OverwriteOld = OverwriteOld;
    s.DataMode = DataMode;
    s.Tls = Tls;
    return s;
}

std::optional<int> integerFromText(const QString& text, QString* error) {
    const QString trimmed = text.trimmed();
    bool ok = !trimmed.isEmpty();
    for (qsizetype i = 0; ok && i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        // A sign counts only as the first character and only with digits after it: "-" alone and
        // "1-2" are refused, while " +80 " trims to "+80" and gives 80.
        ok = (c >= u'0' && c <= u'9') || (i == 0 && trimmed.size() > 1 && (c == u'+' || c == u'-'));
    }
    // toInt can still fail on overflow, for example "99999999999", and then the integer error is
    // set.
    const int value = ok ? trimmed.toInt(&ok, 10) : 0;
    if (ok)
        return value;
    if (error)
        *error = QStringLiteral("'%1' is not a valid integer value").arg(text);
    return std::nullopt;
}

std::optional<int> portFromText(const QString& text, QString* error) {
    const std::optional<int> value = integerFromText(text, error);
    // A text that is not an integer keeps integerFromText's error; "0" is an integer but out of
    // range, so it gets the port error.
    if (!value || (*value >= 1 && *value <= 65535))
        return value;
    if (error)
        *error = QStringLiteral("'%1' is not a valid port number (1 to 65535)").arg(text);
    return std::nullopt;
}

bool isPortKey(const QString& keyText) {
    // Empty or non-printable key text, such as backspace's, passes so that control keys work; "7"
    // passes and "a" is refused.
    if (keyText.isEmpty() || !keyText.at(0).isPrint())
        return true;
    return keyText.size() == 1 && keyText.at(0) >= u'0' && keyText.at(0) <= u'9';
}
