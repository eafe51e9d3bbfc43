#pragma once

#include "core/imageextensions.h"
#include "core/itemdata.h"
#include "jobs/convjob.h"
#include "support/qtprinters.h"
#include "support/testimages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// A conversion job host for tests: options and rows set by the test, every status recorded, and a
// cancel request raised once a condition on the published status holds.
class RecordingConvHost : public ConvJobHost {
public:
    ConvOptions options;
    QList<ItemData> rows;
    QList<WorkerStatus> statuses;
    std::function<bool(const WorkerStatus&)> cancelWhen;
    bool cancelled = false;

    ConvOptions loadParams() override { return options; }
    QList<ItemData> loadRootItems() override { return rows; }
    void showStatus(const WorkerStatus& status) override;
    bool cancelRequested() override { return cancelled; }
};

// A temporary source tree, a host pointing at it, and helpers to run the job and read its log.
class ConvJobTest : public ::testing::Test {
protected:
    ConvJobTest();

    QString root() const { return m_dir.path() + QStringLiteral("/src"); }
    QString path(const QString& relative) const { return root() + u'/' + relative; }
    QString logPath() const { return m_dir.path() + QStringLiteral("/progress.log"); }
    void makeFolder(const QString& relative) const;
    void writeText(const QString& relative, const QByteArray& bytes) const;

    // Rows of the root as the main list would give them (images marked, folders by includeSubfolders).
    void listRoot(bool showAllFiles = false);
    static ItemData row(const QString& folder, const QString& name, bool isFile, bool marked);

    ConvJobResult run(QStringList libraryCandidates = {});
    // Runs with helper processes converting ahead (jobs > 1) or in this process (jobs 1).
    ConvJobResult runWithJobs(int jobs, int helperTimeLimitMs = 0, bool preshrink = true);
    // The log's lines; the start and stop lines cut after "at".
    QStringList logLines() const;

    QTemporaryDir m_dir;
    TestImages images;
    RecordingConvHost host;
};

QStringList filesBelow(const QString& folder);
