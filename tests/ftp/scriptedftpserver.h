#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>
#include <thread>

// A misbehaving FTP server on 127.0.0.1 for fault cases: it serves one control connection by
// following a script, on a thread of its own, with plain blocking sockets. Every wait in it is
// bounded, so a client that goes quiet never keeps it running.
class ScriptedFtpServer {
public:
    struct Step {
        enum class Action { Send, Expect, Passive, SendData, HoldData, Close, WaitForClose };
        Action action;
        QByteArray bytes;  // what to send, or the start of the command line to expect
    };

    static Step send(const QByteArray& bytes) { return {Step::Action::Send, bytes}; }
    static Step expect(const QByteArray& commandStart) { return {Step::Action::Expect, commandStart}; }
    // Listens on a port of 127.0.0.1 and announces it: in a 227 reply that names the address
    // announcedAddress ("h1,h2,h3,h4"), or in a 229 reply when announcedAddress is empty.
    static Step passive(const QByteArray& announcedAddress = {}) {
        return {Step::Action::Passive, announcedAddress};
    }
    // Connects to the address of the last PORT command (or takes the connection to the port of the
    // last passive step), sends bytes and closes.
    static Step sendData(const QByteArray& bytes) { return {Step::Action::SendData, bytes}; }
    // Connects to the address of the last PORT command and keeps it open until the script ends or the
    // next holdData.
    static Step holdData() { return {Step::Action::HoldData, {}}; }
    static Step close() { return {Step::Action::Close, {}}; }
    static Step waitForClose() { return {Step::Action::WaitForClose, {}}; }

    explicit ScriptedFtpServer(QList<Step> script);
    ~ScriptedFtpServer();
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

    quint16 port() const { return m_port; }
    // Command lines received so far, without CR LF.
    QList<QByteArray> received() const;
    // Empty while the script ran as written; otherwise what went differently.
    QString problem() const;
    // Waits (bounded) for the script to end.
    void finish();

private:
    void run();
    bool readLine(QByteArray* line);
    int connectBack();
    int acceptPassive();
    bool listenPassive(const QByteArray& announcedAddress);
    void setProblem(const QString& text);

    QList<Step> m_script;
    int m_listener = -1;
    int m_client = -1;
    int m_held = -1;
    int m_passiveListener = -1;
    quint16 m_port = 0;
    QByteArray m_pending;
    QByteArray m_portArgument;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_received;
    QString m_problem;
    std::thread m_thread;
};
