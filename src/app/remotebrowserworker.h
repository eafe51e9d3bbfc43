#pragma once

#include "app/browserequest.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class TFTPSession;

// The thread side of a remote browser: owns the session, runs one request at a time on its own
// thread, and between requests watches for the server closing the connection. A request ends early
// once its id is at or below the shared cancel mark.
class RemoteBrowserWorker : public QObject {
public:
    using ClosedHandler = std::function<void(const TFTPError& error)>;

    RemoteBrowserWorker(const std::atomic<quint64>& cancelledUpTo, ClosedHandler onClosed);
    ~RemoteBrowserWorker() override;

    // On the worker's thread.
    BrowseAnswer run(quint64 id, const BrowseRequest& request);
    void close();

private:
    bool connectSession(const BrowseRequest& request, BrowseAnswer& answer);
    bool browse(const BrowseRequest& request, BrowseAnswer& answer);
    bool move(const BrowseRequest& request);
    bool makeFolder(const QString& name, BrowseAnswer& answer);
    bool enterAndList(const QString& folder, BrowseAnswer& answer);
    bool list(BrowseAnswer& answer);
    bool fail(BrowseAnswer& answer);
    TFTPError closedByServer();
    void watch();

    const std::atomic<quint64>& m_cancelledUpTo;
    ClosedHandler m_onClosed;
    quint64 m_id = 0;
    std::unique_ptr<TFTPSession> m_session;
    // Where the server put the user at the last login, as its PWD named it; none when it did not.
    std::optional<QString> m_loginFolder;
    QTimer m_watch{this};
};
