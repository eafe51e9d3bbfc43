#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The server certificates the user chose to trust although the system does not, by host: SHA-256
// fingerprints in their normalized form (64 lower-case hex digits).
class TFTPTrustedCertificates {
public:
    QStringList forHost(const QString& host) const { return m_byHost.value(host); }
    // Ignores a text that is not a SHA-256 fingerprint.
    void trust(const QString& host, const QString& fingerprint);

    // "host fingerprint" pairs joined by commas, as the settings store keeps them; fromText skips
    // pairs it cannot read.
    QString toText() const;
    static TFTPTrustedCertificates fromText(const QString& text);

    bool operator==(const TFTPTrustedCertificates& other) const { return m_byHost == other.m_byHost; }

private:
    QMap<QString, QStringList> m_byHost;
};
