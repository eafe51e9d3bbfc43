#pragma once

#include "ftp/ftpdatamode.h"
#include "ftp/ftperror.h"
#include "ftp/ftplistentry.h"
#include "ftp/ftpproxy.h"
#include "ftp/ftpreply.h"
#include "ftp/ftptimelimits.h"
#include "ftp/ftpwait.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QIODevice;
class QTcpSocket;
class TFTPControlConnection;
class TFTPDataConnection;
struct TFTPSettings;

// An FTP client session: one control connection, optionally under TLS, binary data connections in
// active or passive mode, every call blocking on the thread that owns the session (one thread
// only). Each operation returns whether it succeeded; on failure error() holds the server's reply
// text or the socket's.
class TFTPSession {
public:
    using ProgressHandler = std::function<void(qint64 bytesSoFar)>;
    using LoggedInHandler = std::function<void()>;

    static constexpr qint64 kDefaultListingLimit = qint64(64) * 1024 * 1024;
    // How long the replies that end a broken or cancelled transfer are waited for at most.
    static constexpr int kHearingOutMs = 5000;

    TFTPSession();
    ~TFTPSession();
    TFTPSession(const TFTPSession&) = delete;
    TFTPSession& operator=(const TFTPSession&) = delete;

    // Host, port, login, the four proxy values, the data mode, TLS and the trusted fingerprints of a
    // stored connection.
    void applySettings(const TFTPSettings& settings);
    void setHost(const QString& host) { m_host = host; }
    void setPort(int port) { m_port = port; }
    void setUser(const QString& user) { m_user = user; }
    void setPassword(const QString& password) { m_password = password; }
    QString host() const { return m_host; }
    int port() const { return m_port; }
    const TFTPProxy& proxy() const { return m_proxy; }

    // Takes effect at the next Connect.
    void setDataMode(TFTPDataMode mode) { m_dataMode = mode; }
    TFTPDataMode dataMode() const { return m_dataMode; }
    // True while data connections are opened in passive mode: from the start in Passive mode, after
    // the first failure of active mode in Automatic mode, until the next Connect.
    bool isPassive() const { return m_passiveNow; }

    // With TLS required, Connect asks for AUTH TLS before the login and fails, the password unsent,
    // when the server refuses it or shows a certificate that is neither valid by the system's trust
    // store nor one of the trusted fingerprints (SHA-256, any case, colons optional).
    void setTlsRequired(bool required) { m_tlsRequired = required; }
    bool tlsRequired() const { return m_tlsRequired; }
    void setTrustedFingerprints(const QStringList& fingerprints);
    // The SHA-256 fingerprint of the certificate the server showed at the last Connect with TLS, as
    // upper-case hex pairs joined by colons; set also when the certificate was refused.
    QString serverFingerprint() const { return m_serverFingerprint; }
    bool IsEncrypted() const;

    void setTimeLimits(const TFTPTimeLimits& limits) { m_limits = limits; }
    const TFTPTimeLimits& timeLimits() const { return m_limits; }
    // Polled during every wait; returning true ends the wait as a failure.
    void setCancelCheck(TFTPCancelCheck check) { m_cancelCheck = std::move(check); }
    // A listing larger than this many bytes is refused.
    void setListingLimit(qint64 bytes) { m_listingLimit = bytes; }
    // Running byte count of the current transfer, after each block; may call AbortTransfer
    // and Disconnect.
    void setOnTransferProgress(ProgressHandler handler) { m_onTransferProgress = std::move(handler); }
    // Called once per Connect, after the login and before the type command.
    void setOnLoggedIn(LoggedInHandler handler) { m_onLoggedIn = std::move(handler); }

    bool Connect();
    void Disconnect();
    bool IsConnected() const;
    // Once the server has closed the control connection between commands: the reply it sent before
    // closing (an idle time-out's 421), when a whole one arrived. Leaves the session closed.
    std::optional<TFTPReply> takeClosingReply();
    // Whether the control connection has ended, waiting up to waitMs for the server to close it:
    // after a refused command, tells a server that answered and hung up (vsftpd's "500 OOPS: ..."
    // when its session process died) from one that only said no.
    bool controlConnectionEnded(int waitMs) const;

    bool EnterFolder(const QString& path);
    bool LeaveFolder();
    std::optional<QString> CurrentFolder();
    std::optional<QStringList> ListFolder(const QString& specifier = QString());
    const QList<TFTPListEntry>& ListingEntries();
    // Downloads into a file without a name beside localPath, which takes or replaces localPath only
    // when the whole file arrived: a failed, aborted or killed fetch leaves no partial file and an old
    // copy intact. The file is not synced to the disk here (see syncKeptFiles).
    // With listedSize (the size the listing gave, or -1), a fetch of another size counts as whole
    // only when the server's SIZE agrees with what came.
    bool FetchFile(const QString& remoteName, const QString& localPath, bool mayOverwrite,
                   qint64 listedSize = -1);
    // Sends localPath whole; an empty remoteName lets the server choose the name (STOU).
    bool StoreFile(const QString& localPath, const QString& remoteName);
    bool CreateFolder(const QString& name);
    bool RemoveFile(const QString& name);
    // The size of name as the server counts it (SIZE); nothing when the server does not say, and from
    // then on without asking when it has no such command, until the next Connect.
    std::optional<qint64> RemoteSize(const QString& name);
    // RNFR from, then RNTO to; whether an existing file named to is replaced is the server's choice.
    bool RenameFile(const QString& from, const QString& to);
    // The last RenameFile failed at RNFR: the server would not take the file to rename.
    bool renameSourceRefused() const { return m_renameSourceRefused; }
    void AbortTransfer();

    const TFTPError& error() const { return m_error; }
    QString errorText() const { return m_error.Text; }
    const TFTPReply& lastReply() const { return m_lastReply; }
    const TFTPReply& greeting() const { return m_greeting; }
    const TFTPReply& loginReply() const { return m_loginReply; }
    QString systemDescription() const { return m_system; }
    const QStringList& listingLines() const { return m_listingLines; }

private:
    enum class Direction { Receive, Send };
    enum class Attempt { Done, Failed, TurnPassive };
    struct Transfer;

    bool fail(TFTPError::Kind kind, const QString& text);
    bool failWith(const TFTPError& error);
    std::optional<TFTPReply> command(const QString& line, std::initializer_list<int> accepted);
    std::optional<TFTPReply> readReply(std::initializer_list<int> accepted);
    bool login();
    bool secureControl();
    bool protectData();
    bool refusedByServer() const;
    bool fetchedWhole(const QString& remoteName, qint64 received, qint64 listedSize);
    bool runTransfer(Transfer& transfer);
    bool moveFile(Transfer& transfer);
    Attempt transferActive(Transfer& transfer);
    bool transferPassive(Transfer& transfer);
    std::optional<quint16> passivePort();
    bool startTransfer(const Transfer& transfer);
    bool callOffTransfer();
    bool moveData(TFTPDataConnection& data, Transfer& transfer);
    void dropTransfer(const Transfer& transfer);
    bool heardOutAfter(const Transfer& transfer);
    bool hearOutUntilNoop(std::optional<TFTPReply>& first);
    std::optional<TFTPReply> heardOut();
    bool dataBroken(const QTcpSocket& socket);
    bool receive(Transfer& transfer);
    bool send(Transfer& transfer);
    bool reportProgress(qint64 bytes);
    bool readTransferEnd(Transfer& transfer);

    QString m_host = QStringLiteral("127.0.0.1");
    int m_port = 21;
    QString m_user;
    QString m_password;
    TFTPProxy m_proxy;
    TFTPDataMode m_dataMode = TFTPDataMode::Automatic;
    bool m_tlsRequired = false;
    QStringList m_trustedFingerprints;
    TFTPTimeLimits m_limits;
    TFTPCancelCheck m_cancelCheck;
    qint64 m_listingLimit = kDefaultListingLimit;
    ProgressHandler m_onTransferProgress;
    LoggedInHandler m_onLoggedIn;

    std::unique_ptr<TFTPControlConnection> m_control;
    TFTPDataConnection* m_activeData = nullptr;
    bool m_abortRequested = false;
    bool m_passiveNow = false;
    bool m_epsvRefused = false;
    bool m_noSizeCommand = false;
    bool m_renameSourceRefused = false;
    QString m_serverFingerprint;

    TFTPError m_error;
    TFTPReply m_lastReply;
    TFTPReply m_greeting;
    TFTPReply m_loginReply;
    QString m_system;
    QStringList m_listingLines;
    QList<TFTPListEntry> m_entries;
    bool m_entriesParsed = false;
};
