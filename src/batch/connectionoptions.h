#pragma once

#include <QCommandLineOption>
#include <QString>

class QCommandLineParser;
struct TFTPSettings;

// The options that name an FTP server and a login, --host H, --port P, --user U, --password-file F,
// and how to talk to it: --passive or --active, --tls, --tls-fingerprint SHA256 (which implies --tls).
class ConnectionOptions {
public:
    ConnectionOptions();
    void addTo(QCommandLineParser& parser) const;
    // Puts the options given over settings. Returns why a value is unusable, or an empty string.
    QString applyTo(const QCommandLineParser& parser, TFTPSettings& settings) const;

private:
    QString applyTransportTo(const QCommandLineParser& parser, TFTPSettings& settings) const;

    QCommandLineOption m_host;
    QCommandLineOption m_port;
    QCommandLineOption m_user;
    QCommandLineOption m_passwordFile;
    QCommandLineOption m_passive;
    QCommandLineOption m_active;
    QCommandLineOption m_tls;
    QCommandLineOption m_tlsFingerprint;
};
