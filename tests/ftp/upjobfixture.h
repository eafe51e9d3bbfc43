#pragma once

#include "ftp/upjob.h"

#include <QList>
#include <QStringList>

#include <functional>

// A host for the upload job in tests: fixed parameters and rows, every publication kept, and a stop
// asked for from the first publication that stopWhen accepts.
class TestUpHost : public UpJobHost {
public:
    TestUpHost(UpParams params, QList<ItemData> rows)
        : m_params(std::move(params)), m_rows(std::move(rows)) {}

    UpParams loadParams() override { return m_params; }
    QList<ItemData> loadRootItems() override { return m_rows; }
    void showStatus(const UpStatus& status) override;
    bool cancelRequested() override { return stopRequested; }

    std::function<bool(const UpStatus&)> stopWhen;
    bool stopRequested = false;
    QList<UpStatus> statuses;

private:
    UpParams m_params;
    QList<ItemData> m_rows;
};

// Runs the job with its log at logPath, or in a folder of its own that goes with the run, and what it
// leaves on servers remembered at leftoversPath (in memory, for this run only, when empty).
UpJobResult runUpJob(TestUpHost& host, int replyMs = 10000, const QString& logPath = {},
                     const QString& leftoversPath = {});
// The rows of a local folder as the main list lists them, sorted by name: images marked, and folders
// with includeSubfolders.
QList<ItemData> localRows(const QString& folder, bool includeSubfolders);
// Every file and folder below root (hidden ones too) by relative path, sorted; links are not followed.
QStringList treeBelow(const QString& root);
