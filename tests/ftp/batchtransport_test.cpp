// The data-mode and TLS options of every FTP command of vantorix-batch, against pyftpdlib requiring TLS
// and refusing active mode, with a self-signed certificate.
#include "batchrun.h"
#include "ftp/ftptls.h"
#include "ftpserverprocess.h"
#include "qtprinters.h"
#include "testfiles.h"

#include <QDir>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The password only ever reaches the program through the file given with --password-file. Every
// run checks that it never shows in the output or the download log.
const QString kPassword = "never shown 7431";

class BatchTransport : public ::testing::Test {
protected:
    // Lays out one remote image and one local image, and writes the password file with a trailing
    // newline. It then starts pyftpdlib refusing active mode, with a generated certificate whose
    // fingerprint the cases either trust or leave out.
    void SetUp() override {
        ASSERT_TRUE(QDir(m_root.path()).mkpath("photos"));
        ASSERT_TRUE(writeFile(m_root.filePath("photos/a.jpg"), "remote picture"));
        ASSERT_TRUE(QDir(m_local.path()).mkpath("out"));
        ASSERT_TRUE(writeFile(m_local.filePath("out/b.jpg"), "local picture"));
        ASSERT_TRUE(writeFile(m_local.filePath("password"), kPassword.toUtf8() + "\n"));
        FtpServerProcess::PyftpdlibExtras extras;
        extras.refuseActive = true;
        extras.certificatePath = m_local.filePath("server.pem");
        ASSERT_TRUE(m_server.startPyftpdlib(m_root.path(), "sealed", kPassword, extras))
            << m_server.log().toStdString();
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(extras.certificatePath);
        ASSERT_FALSE(certificates.isEmpty());
        m_fingerprint = TFTPTls::fingerprint(certificates.first());
    }

    // Builds the ls, download or upload arguments against the test server. Any name other than ls
    // or download gives upload, and all three aim at the photos folder.
    QStringList command(const QString& name) const {
        const QStringList connection{
            "--host", "127.0.0.1", "--port",          QString::number(m_server.port()),
            "--user", "sealed",    "--password-file", m_local.filePath("password")};
        if (name == "ls")
            return QStringList{"ls"} + connection + QStringList{"photos"};
        if (name == "download")
            return QStringList{"download", "--log", m_local.filePath("download.log"), "--to",
                               m_local.filePath("in")} +
                   connection + QStringList{"photos"};
        return QStringList{"upload", "--remote", "photos"} + connection +
               QStringList{m_local.filePath("out")};
    }

    QTemporaryDir m_root;
    QTemporaryDir m_local;
    FtpServerProcess m_server;
    QString m_fingerprint;
};

// With the certificate trusted and passive mode chosen each command works; without the trust it
// refuses with the fingerprint; always active fails where active mode is refused; contradicting
// or malformed options are bad usage. No run shows the password.
TEST_F(BatchTransport, EveryFtpCommandTakesTheDataModeAndTlsOptions) {
    struct Case {
        QStringList options;
        int exitCode;
        bool namesFingerprint;
    };
    // Each case gives the extra options, the expected exit code and whether the error output must
    // name the server's fingerprint. The first case also shows that a lowercase fingerprint is
    // accepted.
    const QList<Case> cases = {
        {{"--passive", "--tls-fingerprint", m_fingerprint.toLower()}, 0, false},
        {{"--tls-fingerprint", m_fingerprint}, 0, false},
        {{"--tls"}, 1, true},
        {{"--active", "--tls-fingerprint", m_fingerprint}, 1, false},
        {{"--passive", "--active", "--tls"}, 2, false},
        {{"--tls-fingerprint", "12:34"}, 2, false},
    };
    // Every command is run with every case, and all runs share one settings folder below m_local.
    for (const QString& name : {QString("ls"), QString("download"), QString("upload")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((name + " " + c.options.join(' ')).toStdString());
            // The server demands TLS, so a plain run cannot work. A run with only --tls has no
            // trusted fingerprint, so it exits 1 and names the fingerprint.
            const BatchOutcome outcome = runBatch(command(name) + c.options, m_local.filePath("config"));
            EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
            EXPECT_EQ(outcome.err.contains(m_fingerprint), c.namesFingerprint) << outcome.err.toStdString();
            EXPECT_FALSE((outcome.out + outcome.err).contains(kPassword));
        }
    }
    // Only successful runs could have moved files, so these show that at least one download and
    // one upload went through.
    EXPECT_EQ(readFile(m_local.filePath("in/a.jpg")), QByteArray("remote picture"));
    EXPECT_EQ(readFile(m_root.filePath("photos/b.jpg")), QByteArray("local picture"));
    EXPECT_FALSE(QString::fromUtf8(readFile(m_local.filePath("download.log"))).contains(kPassword));
}

}  // namespace
