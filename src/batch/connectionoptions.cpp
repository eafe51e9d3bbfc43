/*
 * Turns the FTP connection options of a command line into TFTPSettings: addTo registers them with
 * a parser, and after parsing applyTo lays each option given over the settings passed in, leaving
 * values not given as they were. Login values come first, then the stored-password lookup, then
 * the transport options, and the first unusable value ends the call with its reason.
 */
#include "batch/connectionoptions.h"

#include "ftp/ftpsettings.h"
#include "ftp/ftptls.h"

#include <QCommandLineParser>
#include <QFile>

ConnectionOptions::ConnectionOptions()
    : m_host(QStringLiteral("host"), QString(), QStringLiteral("H")),
      m_port(QStringLiteral("port"), QString(), QStringLiteral("P")),
      m_user(QStringLiteral("user"), QString(), QStringLiteral("U")),
      m_passwordFile(QStringLiteral("password-file"), QString(), QStringLiteral("F")),
      m_passive(QStringLiteral("passive")),
      m_active(QStringLiteral("active")),
      m_tls(QStringLiteral("tls")),
      m_tlsFingerprint(QStringLiteral("tls-fingerprint"), QString(), QStringLiteral("SHA256")) {}

void ConnectionOptions::addTo(QCommandLineParser& parser) const {
    parser.addOptions({m_host, m_port, m_user, m_passwordFile, m_passive, m_active, m_tls, m_tlsFingerprint});
}

QString ConnectionOptions::applyTo(const QCommandLineParser& parser, TFTPSettings& settings,
                                   const StoredPasswordLookup& lookup) const {
    if (parser.isSet(m_host))
        settings.Host = parser.value(m_host);
    if (parser.isSet(m_port)) {
        bool ok = false;
        // A port outside 1 to 65535 or not a number, such as 0, 70000 or ftp, is refused.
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
        // Only the first line counts, and both line-end characters are removed, so a file ending
        // in CR LF still gives the bare password.
        settings.Password =
            QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    }
    // Runs after the password file and is told whether one was set, so the lookup can leave that
    // login password alone.
    if (lookup)
        lookup(settings, parser.isSet(m_passwordFile));
    return applyTransportTo(parser, settings);
}

QString ConnectionOptions::applyTransportTo(const QCommandLineParser& parser, TFTPSettings& settings) const {
    if (parser.isSet(m_passive) && parser.isSet(m_active))
        return QStringLiteral("--passive and --active exclude each other.");
    // With neither flag, the DataMode already in settings stays.
    if (parser.isSet(m_passive))
        settings.DataMode = TFTPDataMode::Passive;
    if (parser.isSet(m_active))
        settings.DataMode = TFTPDataMode::Active;
    if (parser.isSet(m_tls))
        settings.Tls = true;
    // The option may repeat. Each fingerprint must normalize to a non-empty value, is kept as
    // typed, and switches TLS on.
    for (const QString& fingerprint : parser.values(m_tlsFingerprint)) {
        if (TFTPTls::normalizedFingerprint(fingerprint).isEmpty())
            return QStringLiteral("Not a SHA-256 fingerprint: ") + fingerprint;
        settings.TrustedFingerprints << fingerprint;
        settings.Tls = true;
    }
    return QString();
}
