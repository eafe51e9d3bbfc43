#pragma once

#include "support/pdfprobe.h"
#include "support/scopedenvironment.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cups/ipp.h>

// A private CUPS scheduler for print tests. start() runs a cupsd of its own in the foreground out of a
// temporary folder (configuration, spool, cache, state and logs), listening on a Unix socket there and on
// no TCP port, and adds one cups-pdf queue, enabled and made the default destination. While the object
// lives, this process prints to it: libcups on the thread that called start(), Qt's print support, and
// the lp tools it runs (CUPS_SERVER names the socket). The scheduler keeps every job's documents.
// The destructor stops the scheduler by its process id, removes the queue's cups-pdf configuration and
// gives the environment back; a process that ends without it (a crash) stops the scheduler all the same.
// It needs root, as the cups-pdf backend does; start() says why it cannot run.
class CupsTestServer {
public:
    struct Job {
        int id = 0;
        QString title;
        ipp_jstate_t state = IPP_JSTATE_PENDING;  // completed, aborted or cancelled
        QString spoolDocument;                    // the job's first document as the client sent it
    };

    CupsTestServer();
    ~CupsTestServer();
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    bool start(QString* error);

    QString queueName() const { return m_queue; }
    QString outputFolder() const { return path(QStringLiteral("out")); }  // where cups-pdf writes PDFs
    QString socketPath() const { return path(QStringLiteral("cups.sock")); }
    qint64 schedulerPid() const { return m_cupsd.processId(); }
    QString log() const;  // the scheduler's and cups-pdf's logs, for failure messages

    // Pending, held and processing jobs of the queue; -1 when the scheduler does not answer.
    int activeJobs() const;
    // True once the queue has no active job: every document has gone through cups-pdf and Ghostscript.
    bool waitUntilIdle(int timeoutMs) const;
    // Finished jobs of the queue (completed, aborted or cancelled), oldest first.
    QList<Job> completedJobs() const;
    // A disabled queue takes jobs and holds them until it is enabled again.
    bool disableQueue();
    bool enableQueue();

private:
    QString path(const QString& relative) const { return m_dir.path() + u'/' + relative; }
    bool checkMachine(QString* error) const;
    bool makeFolders(QString* error);
    bool writeConfiguration(QString* error) const;
    bool startScheduler(QString* error);
    bool waitForSocket(QString* error);
    void pointClientsHere();
    bool addQueue(QString* error) const;
    bool runQueueTool(const QString& program, const QStringList& arguments, QString* error) const;
    void stop();
    void stopScheduler();
    void endLeftovers() const;

    QTemporaryDir m_dir;
    QString m_queue;
    QString m_pdfConfig;
    QProcess m_cupsd;
    ScopedEnvironment m_environment;
    bool m_schedulerStarted = false;
    bool m_serverSet = false;
};
