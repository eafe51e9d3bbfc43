/*
 * Pulls the data port out of the text of a 227 or a 229 reply. Both forms reject any port outside
 * 1 to 65535, so a reply that names port 0 yields nothing.
 */
#include "ftp/ftppassivereply.h"

#include <QRegularExpression>

namespace {

std::optional<quint16> validPort(qint64 port) {
    if (port < 1 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

}  // namespace

std::optional<quint16> TFTPPassiveReply::pasvPort(const QString& text) {
    static const QRegularExpression sixNumbers(
        QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
    const QRegularExpressionMatch match = sixNumbers.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    for (int i = 1; i <= 6; ++i) {
        if (match.captured(i).toInt() > 255)
            return std::nullopt;
    }
    // The port is p1 * 256 + p2: "(10,0,0,1,19,137)" gives 19 * 256 + 137 = 5001.
    return validPort(match.captured(5).toInt() * 256 + match.captured(6).toInt());
}

std::optional<quint16> TFTPPassiveReply::epsvPort(const QString& text) {
    // The same printable character must appear three times before the port and once after it,
    // inside parentheses: "(|||6446|)" gives 6446.
    static const QRegularExpression delimited(QStringLiteral("\\(([!-~])\\1\\1(\\d{1,5})\\1\\)"));
    const QRegularExpressionMatch match = delimited.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Up to five digits are read, so 99999 gets through the pattern and is refused by validPort.
    return validPort(match.captured(2).toLongLong());
}
