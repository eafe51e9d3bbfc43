#pragma once

#include "app/browserequest.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

class RemoteBrowserWorker;

// A window's FTP browsing off the window's thread: the session lives in a worker on a thread of its
// own, which runs one request at a time and answers with a queued signal. A request sent while
// another runs is refused. Cancelling ends the running request within the session's cancel poll
// and closes the session, since a reply may still be owed; the cancelled request is never answered.
// Between requests a connection the server closes is reported. The thread ends with the object.
class RemoteBrowser : public QObject {
    Q_OBJECT
public:
    explicit RemoteBrowser(QObject* parent = nullptr);
    ~RemoteBrowser() override;

    // False, and nothing sent, while another request runs.
    bool start(const BrowseRequest& request);
    bool isBusy() const { return m_running != 0; }
    BrowseRequest::Kind runningKind() const { return m_runningKind; }
    // The session's state as the last answer left it.
    bool isConnected() const { return m_connected; }
    void cancel();
    // Cancels any request and closes the session.
    void close();

Q_SIGNALS:
    void answered(const BrowseAnswer& answer);
    // The server closed the connection while no request ran; the error's text is its last reply.
    void closedByServer(const TFTPError& error);

private:
    void take(quint64 id, const BrowseAnswer& answer);
    void serverClosed(const TFTPError& error);
    template <typename Call>
    void onWorker(Call&& call, Qt::ConnectionType type = Qt::QueuedConnection);

    std::atomic<quint64> m_cancelledUpTo{0};
    QThread m_thread;
    std::unique_ptr<RemoteBrowserWorker> m_worker;
    quint64 m_lastId = 0;
    quint64 m_running = 0;
    BrowseRequest::Kind m_runningKind = BrowseRequest::Kind::List;
    bool m_connected = false;
};
