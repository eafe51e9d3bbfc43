// Explicit TLS: against pyftpdlib requiring it on the control and data connections (so a login or a
// transfer only succeeds encrypted), against vsftpd demanding the control connection's TLS session on
// data connections, and against a scripted server refusing it.
#include "ftp/ftpsession.h"
#include "ftp/ftptls.h"
#include "ftpserverprocess.h"
#include "qtprinters.h"
#include "scriptedftpserver.h"
#include "testfiles.h"

#include <QSslCertificate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kUser = QStringLiteral("tester");
const QString kPassword = QStringLiteral("tls secret");

// Connect and data-connect limits are larger than in the plain tests, leaving room for TLS
// handshakes.
TFTPTimeLimits testLimits() {
    TFTPTimeLimits limits;
    limits.ConnectMs = 10000;
    limits.ReplyMs = 10000;
    limits.DataConnectMs = 10000;
    limits.DataIdleMs = 10000;
    return limits;
}

// Empty when the file holds no certificate; otherwise the fingerprint of the first one, in the
// same form that serverFingerprint reports.
QString certificateFingerprint(const QString& path) {
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path);
    return certificates.isEmpty() ? QString() : TFTPTls::fingerprint(certificates.first());
}

// Stores, lists and fetches back one file; returns what went wrong, or an empty string.
QString roundTrip(TFTPSession& session, const QString& localFolder) {
    // 131073 bytes is 2 × 65536 + 1, so the data does not end on a 64 KiB boundary. The pattern
    // changes from byte to byte, so a misplaced or repeated block changes the result.
    QByteArray photo(131073, Qt::Uninitialized);
    for (int i = 0; i < photo.size(); ++i)
        photo[i] = char(i * 13 + i / 256);
    const QString upload = localFolder + QStringLiteral("/up.jpg");
    const QString fetched = localFolder + QStringLiteral("/back.jpg");
    // A back.jpg left from an earlier call would make the fetch, which does not overwrite, refuse.
    QFile::remove(fetched);
    if (!writeFile(upload, photo))
        return QStringLiteral("cannot write the local file");
    if (!session.StoreFile(upload, QStringLiteral("sealed.jpg")))
        return QStringLiteral("store: ") + session.errorText();
    if (!session.ListFolder())
        return QStringLiteral("list: ") + session.errorText();
    bool listed = false;
    for (const TFTPListEntry& entry : session.ListingEntries())
        listed = listed || (entry.Name == QStringLiteral("sealed.jpg") && entry.Size == photo.size());
    // On failure the raw listing lines are joined with '|', so the report shows what the server
    // actually sent.
    if (!listed)
        return QStringLiteral("not listed: ") + session.listingLines().join(QLatin1Char('|'));
    if (!session.FetchFile(QStringLiteral("sealed.jpg"), fetched, false))
        return QStringLiteral("fetch: ") + session.errorText();
    return readFile(fetched) == photo ? QString() : QStringLiteral("fetched bytes differ");
}

// Each test gets a new server with its own certificate; the session requires TLS and connects to
// 127.0.0.1.
class PyftpdlibTls : public ::testing::Test {
protected:
    void SetUp() override {
        certificate = folder.filePath(QStringLiteral("server.pem"));
        FtpServerProcess::PyftpdlibExtras extras;
        extras.certificatePath = certificate;
        // Stores end while the server is still reading: a bare close loses their ends.
        extras.slowReader = true;
        ASSERT_TRUE(server.startPyftpdlib(root.path(), kUser, kPassword, extras))
            << server.log().toStdString();
        // Read from the same certificate file the server uses. The size check fails the setup when
        // nothing could be read.
        fingerprint = certificateFingerprint(certificate);
        ASSERT_EQ(fingerprint.size(), 95);
        session.setHost(QStringLiteral("127.0.0.1"));
        session.setPort(server.port());
        session.setUser(kUser);
        session.setPassword(kPassword);
        session.setTimeLimits(testLimits());
        session.setTlsRequired(true);
    }

    QTemporaryDir root;
    QTemporaryDir folder;
    FtpServerProcess server;
    QString certificate;
    QString fingerprint;
    TFTPSession session;
};

// A self-signed certificate passes only with its own fingerprint trusted, in whatever spelling; refused,
// the connection ends before the login, and the refusal names the fingerprint.
TEST_F(PyftpdlibTls, SelfSignedCertificateNeedsItsFingerprintTrusted) {
    // Another digit first: a fingerprint of a random certificate need not hold any given digit.
    QString other = fingerprint;
    other[0] = other[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    ASSERT_NE(other, fingerprint);
    struct Case {
        QStringList trusted;
        bool connects;
    };
    // The last case lower-cases the fingerprint and drops its colons, so matching ignores case and
    // ':' separators. The fourth case shows that one matching entry is enough, whatever else is
    // listed.
    const QList<Case> cases = {
        {{}, false},
        {{other}, false},
        {{QStringLiteral("not a fingerprint")}, false},
        {{other, fingerprint}, true},
        {{fingerprint.toLower().remove(QLatin1Char(':'))}, true},
    };
    // Every case reuses the one session, and the Disconnect at the end resets it for the next
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trusted.join(QLatin1Char(' ')).toStdString());
        session.setTrustedFingerprints(c.trusted);
        EXPECT_EQ(session.Connect(), c.connects) << session.errorText().toStdString();
        // The server's fingerprint is reported even when the connection is refused.
        EXPECT_EQ(session.serverFingerprint(), fingerprint);
        EXPECT_EQ(session.IsConnected(), c.connects);
        if (!c.connects) {
            EXPECT_EQ(session.error().ErrorKind, TFTPError::Kind::Untrusted);
            // A refusal is an Untrusted error whose text includes the fingerprint.
            EXPECT_TRUE(session.errorText().contains(fingerprint)) << session.errorText().toStdString();
        }
        session.Disconnect();
    }
}

// The server refuses logins and data connections without TLS, so each step passing shows it encrypted.
TEST_F(PyftpdlibTls, ListsAndRoundTripsAFileInBothModes) {
    session.setTrustedFingerprints({fingerprint});
    // The same session reconnects once for each data mode.
    for (const TFTPDataMode mode : {TFTPDataMode::Active, TFTPDataMode::Passive}) {
        SCOPED_TRACE(mode == TFTPDataMode::Active ? "active" : "passive");
        session.setDataMode(mode);
        ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
        EXPECT_TRUE(session.IsEncrypted());
        const QString problem = roundTrip(session, folder.path());
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        // Removing sealed.jpg means the next mode's listing can only find the copy that mode
        // stored.
        EXPECT_TRUE(session.RemoveFile(QStringLiteral("sealed.jpg"))) << session.errorText().toStdString();
        session.Disconnect();
    }
}

TEST(FtpSessionTlsRefused, NoLoginIsSentWhenTheServerRefusesTls) {
    using S = ScriptedFtpServer;
    // The script answers AUTH TLS with 502 and then waits for the client to close.
    ScriptedFtpServer server({S::send("220 ready\r\n"), S::expect("AUTH TLS"),
                              S::send("502 AUTH not implemented.\r\n"), S::waitForClose()});
    TFTPSession session;
    session.setHost(QStringLiteral("127.0.0.1"));
    session.setPort(server.port());
    session.setUser(kUser);
    session.setPassword(kPassword);
    session.setTlsRequired(true);
    EXPECT_FALSE(session.Connect());
    // The error text is the server's reply text without its code.
    EXPECT_EQ(session.errorText(), QStringLiteral("AUTH not implemented."));
    EXPECT_FALSE(session.IsConnected());
    // After finish, received lists every command the client sent: only AUTH TLS, with no USER or
    // PASS.
    server.finish();
    EXPECT_EQ(server.received(), QList<QByteArray>{"AUTH TLS"});
}

TEST(FtpSessionTlsVsftpd, PassiveRoundTripResumesTheControlSession) {
    QTemporaryDir root;
    QTemporaryDir config;
    QTemporaryDir local;
    const QString certificate = config.filePath(QStringLiteral("server.pem"));
    ASSERT_TRUE(FtpServerProcess::makeCertificate(certificate));
    FtpServerProcess server;
    ASSERT_TRUE(server.startVsftpdTls(root.path(), config.path(), certificate)) << server.log().toStdString();

    TFTPSession session;
    session.setHost(server.address());
    session.setPort(server.port());
    // Anonymous login with no password set; trust comes from the certificate generated just above.
    session.setUser(QStringLiteral("anonymous"));
    session.setTimeLimits(testLimits());
    session.setTlsRequired(true);
    session.setDataMode(TFTPDataMode::Passive);
    session.setTrustedFingerprints({certificateFingerprint(certificate)});
    ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
    EXPECT_TRUE(session.IsEncrypted());
    ASSERT_TRUE(session.EnterFolder(QStringLiteral("pub"))) << session.errorText().toStdString();
    ASSERT_TRUE(session.ListFolder().has_value()) << session.errorText().toStdString();
    // pub starts empty, so the round trip's listing can only contain the file it stores.
    EXPECT_TRUE(session.listingLines().isEmpty());
    const QString problem = roundTrip(session, local.path());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
}

}  // namespace
