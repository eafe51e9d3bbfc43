#pragma once

#include <QCommandLineOption>
#include <QString>

#include <functional>

class QCommandLineParser;
struct TFTPSettings;

// The help lines of the options ConnectionOptions adds, for the usage texts of the FTP commands.
#define VANTORIX_CONNECTION_OPTIONS_HELP                                                                   \
    "  --host H, --port P, --user U   the server and the login\n"                                          \
    "  --password-file F   read the password from the first line of F\n"                                   \
    "  --passive, --active   always passive or always active data connections\n"                           \
    "  --tls               log in and transfer over TLS (explicit FTPS); the server must agree\n"          \
    "  --tls-fingerprint SHA256   trust the server's certificate with this SHA-256 fingerprint although\n" \
    "                      the system does not (implies --tls)\n"

// Which values of a stored connection stand in for the options not given, for the usage texts.
#define VANTORIX_STORED_CONNECTION_HELP                                                     \
    "the server, port, login and password,\n"                                               \
    "the data connection mode (Auto when none is stored: active, turning passive for the\n" \
    "connection when active mode fails), TLS and the certificates trusted"

// Fills in the passwords of a stored connection that the desktop's secret store keeps: the login's
// unless loginGiven (--password-file gave it).
using StoredPasswordLookup = std::function<void(TFTPSettings& settings, bool loginGiven)>;

// The options that name an FTP server and a login, --host H, --port P, --user U, --password-file F,
// and how to talk to it: --passive or --active, --tls, --tls-fingerprint SHA256 (which implies --tls).
class ConnectionOptions {
public:
    ConnectionOptions();
    void addTo(QCommandLineParser& parser) const;
    // Puts the options given over settings, then asks lookup for the stored passwords. Returns why a
    // value is unusable, or an empty string.
    QString applyTo(const QCommandLineParser& parser, TFTPSettings& settings,
                    const StoredPasswordLookup& lookup = {}) const;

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
