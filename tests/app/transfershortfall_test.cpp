// What the end box says about a download, built from how the run ended.
#include "app/transfershortfall.h"
#include "app/commandreport.h"
#include "support/qtprinters.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

using Ending = DownJobResult::Ending;

DownJobResult ended(Ending ending, int files, int folders, const QString& cause = {}) {
    DownJobResult result;
    result.ending = ending;
    result.filesNotDownloaded = files;
    result.foldersNotCopied = folders;
    result.cause = cause;
    return result;
}

// An empty text: the download did all it was asked and the box says "Operation complete." alone.
QString shortfallText(const DownJobResult& result) {
    CommandReport report;
    if (const auto shortfall = downloadShortfall(result))
        report.addTransferShortfall(*shortfall);
    return report.fellShort() ? report.text() : QString();
}

TEST(DownloadShortfall, TheEndBoxSaysWhatTheDownloadLeftBehind) {
    const QString lost = "The connection to the server was lost. OOPS: child died";
    DownJobResult refused = ended(Ending::ConnectFailed, 3, 0, "Authentication failed.");
    refused.error = {TFTPError::Kind::Reply, "Authentication failed."};
    DownJobResult cancelled = ended(Ending::FtpFailed, 2, 1, "cancelled");
    cancelled.cancelled = true;
    const struct {
        const char* what;
        DownJobResult result;
        QString text;
    } cases[] = {
        {"all done", ended(Ending::Completed, 0, 0), ""},
        {"ran to its end, files left", ended(Ending::Completed, 2, 0),
         "Operation complete.\n\n2 file(s) not downloaded.\nOpen the log?"},
        {"ran to its end, a folder left", ended(Ending::Completed, 0, 1),
         "Operation complete.\n\n1 folder(s) not downloaded.\nOpen the log?"},
        {"connection lost", ended(Ending::FtpFailed, 92, 1, lost),
         "Operation complete.\n\n" + lost +
             "\nThe download stopped early: 92 file(s) and 1 folder(s) not downloaded.\nOpen the log?"},
        {"login refused", refused,
         "Operation complete.\n\nHost not found. Operation aborted.\nAuthentication failed.\n"
         "The download stopped early: 3 file(s) not downloaded.\nOpen the log?"},
        {"cancelled", cancelled, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortfallText(c.result), c.text) << c.what;
}

}  // namespace
