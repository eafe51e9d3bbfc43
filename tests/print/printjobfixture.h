#pragma once

#include "printer/cupsprintdevice.h"
#include "jobs/prnjob.h"
#include "support/cupstestserver.h"
#include "support/testimages.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// The print job's host in the tests: the options and rows fixed in advance, every status kept, and a
// cancel request that a test can raise from inside the job.
class RecordingPrnHost : public PrnJobHost {
public:
    PrnParams params;
    QList<ItemData> rows;
    QList<WorkerStatus> statuses;
    std::function<bool(const RecordingPrnHost&)> cancelWhen = [](const RecordingPrnHost&) { return false; };
    std::function<void(const WorkerStatus&)> onStatus = [](const WorkerStatus&) {};

    PrnParams loadParams() override { return params; }
    QList<ItemData> loadRootItems() override { return rows; }
    void showStatus(const WorkerStatus& status) override {
        statuses << status;
        onStatus(status);
    }
    bool cancelRequested() override { return cancelWhen(*this); }
};

// A print job over a temporary folder, printing to a private CUPS queue shared by the tests of a suite.
class PrintJobTest : public ::testing::Test {
public:
    static CupsTestServer* server() { return s_server; }

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    QString root() const { return m_dir.path() + QStringLiteral("/src"); }
    QString path(const QString& relative) const { return root() + u'/' + relative; }
    QString logPath() const { return m_dir.path() + QStringLiteral("/prn_progress.log"); }
    void makeFolder(const QString& relative) const;
    void writeText(const QString& relative, const QByteArray& bytes) const;
    // A black image of that size.
    void writeBlack(const QString& relative, int width, int height) const;
    // The root rows as the main list shows the folder, with its initial marks.
    void listRoot();

    PrnJobResult run(bool isolate = true);
    // The log lines, the time stamps of the first and last lines cut off.
    QStringList logLines() const;
    // The jobs the queue finished during this test, oldest first, once the queue is idle.
    QList<CupsTestServer::Job> printedJobs() const;
    // The titles of those jobs.
    QStringList printedTitles() const;

    TestImages images;
    RecordingPrnHost host;

private:
    static CupsTestServer* s_server;
    static QString s_startError;
    QTemporaryDir m_dir;
    int m_jobsBefore = 0;
};
