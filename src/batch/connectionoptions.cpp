#include "batch/connectionoptions.h"

#include "ftp/ftpsettings.h"

#include <QCommandLineParser>
#include <QFile>

ConnectionOptions::ConnectionOptions()
    : m_host(QStringLiteral("host"), QString(), QStringLiteral("H")),
      m_port(QStringLiteral("port"), QString(), QStringLiteral("P")),
      m_user(QStringLiteral("user"), QString(), QStringLiteral("U")),
      m_passwordFile(QStringLiteral("password-file"), QString(), QStringLiteral("F")) {}

void ConnectionOptions::addTo(QCommandLineParser& parser) const {
    parser.addOptions({m_host, m_port, m_user, m_passwordFile});
}

QString ConnectionOptions::applyTo(const QCommandLineParser& parser, TFTPSettings& settings) const {
    if (parser.isSet(m_host))
        settings.Host = parser.value(m_host);
    if (parser.isSet(m_port)) {
        bool ok = false;
        settings.Port = parser.value(m_port).toInt(&ok);
        if (!ok || settings.Port < 1 || settings.Port > 65535)
            return QStringLiteral("Invalid port: ") + parser.value(m_port);
    }
    if (parser.isSet(m_user))
        settings.User = parser.value(m_user);
    if (parser.isSet(m_passwordFile)) {
        QFile file(parser.value(m_passwordFile));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("Cannot read the password file: ") + file.errorString();
        settings.Password =
            QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    }
    return QString();
}
