#pragma once

#include "ftp/downjob.h"

#include <QList>
#include <QStringList>

#include <functional>

// A host for the download job in tests: fixed parameters, every publication kept, and a stop asked for
// from the first publication that stopWhen accepts on.
class TestDownHost : public DownJobHost {
public:
    explicit TestDownHost(DownParams params) : m_params(std::move(params)) {}

    DownParams loadParams() override { return m_params; }
    void showStatus(const DownStatus& status) override;
    bool cancelRequested() override { return stopRequested; }
    void downloadFolderMissing() override { ++folderMissingCalls; }

    std::function<bool(const DownStatus&)> stopWhen;
    bool stopRequested = false;
    QList<DownStatus> statuses;
    int folderMissingCalls = 0;

private:
    DownParams m_params;
};

struct DownRun {
    DownJobResult result;
    QStringList log;  // the lines of the log, the times of the start and stop lines as "<time>"
};

// The extensions .jpg .png .gif .tif .bmp, in this order.
ImageExtensions testExtensions();
// A row of the remote list as the main window makes it.
ItemData remoteRow(const QString& name, bool marked, bool isFile = true);
// Runs the job over rows with its log at logPath; echo sees each line as it is written.
DownRun runDownJob(TestDownHost& host, const QList<ItemData>& rows, const QString& logPath,
                   WorkLog::Echo echo = {}, int replyMs = 10000);
// The lines of a work log without their CR LF, the times of start and stop lines as "<time>".
QStringList maskedLogLines(const QString& path);
// The header lines every run writes, from the start line to "Download path exist ?: ".
QStringList logHeader(const QList<ItemData>& rows, const QString& downloadFolder, bool folderUsable);
