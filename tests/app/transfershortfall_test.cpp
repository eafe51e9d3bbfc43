// What the end box says about a download or an upload, built from how the run ended.
#include "app/transfershortfall.h"
#include "app/commandreport.h"
#include "support/qtprinters.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

using Ending = DownJobResult::Ending;

// Sets only the ending, the two counts and the cause; every other field of the result keeps its
// default.
DownJobResult ended(Ending ending, int files, int folders, const QString& cause = {}) {
    DownJobResult result;
    result.ending = ending;
    result.filesNotDownloaded = files;
    result.foldersNotCopied = folders;
    result.cause = cause;
    return result;
}

// An empty text: the transfer did all it was asked and the box says "Operation complete." alone.
QString shortfallText(const std::optional<TransferShortfall>& shortfall) {
    // The report starts empty and gets the shortfall only when there is one; fellShort() decides
    // whether its text is returned at all.
    CommandReport report;
    if (shortfall)
        report.addTransferShortfall(*shortfall);
    return report.fellShort() ? report.text() : QString();
}

TEST(DownloadShortfall, TheEndBoxSaysWhatTheDownloadLeftBehind) {
    const QString lost = "The connection to the server was lost. OOPS: child died";
    // A refused login ends with ConnectFailed and a Reply error. The expected text opens with
    // "Host not found. Operation aborted." and then gives the cause.
    DownJobResult refused = ended(Ending::ConnectFailed, 3, 0, "Authentication failed.");
    refused.error = {TFTPError::Kind::Reply, "Authentication failed."};
    // Files and a folder are left behind here, yet a cancelled run expects an empty text:
    // cancelling is not reported as a shortfall.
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
    // Each case checks the whole end-box text, and c.what names the case that differs.
    for (const auto& c : cases)
        EXPECT_EQ(shortfallText(downloadShortfall(c.result)), c.text) << c.what;
}

// Files the server refused one by one are named, the first five, whether the upload went on to its end
// or stopped later for another reason.
TEST(UploadShortfall, TheEndBoxNamesTheRefusedFiles) {
    // Seven files are refused, so the expected text names the first five and ends the list with
    // "and 2 more."
    UpJobResult completed;
    completed.ending = UpJobResult::Ending::Completed;
    for (const char* name : {"a b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg", "h.jpg"})
        completed.refused << RefusedFile{name, "File name not allowed."};
    // One refused file and then a lost connection. The refused file is named before the cause, and
    // filesTotal 3 appears as "3 file(s) not uploaded".
    UpJobResult stopped;
    stopped.ending = UpJobResult::Ending::FtpFailed;
    stopped.cause = "The connection to the server was lost.";
    stopped.filesTotal = 3;
    // mid(0, 1) takes just the first refused file, "a b.jpg".
    stopped.refused = completed.refused.mid(0, 1);
    const QString named = "a b.jpg: File name not allowed.";
    EXPECT_EQ(shortfallText(uploadShortfall(completed)),
              "Operation complete.\n\n7 file(s) refused by the server were left out:\n" + named +
                  "\nc.jpg: File name not allowed.\nd.jpg: File name not allowed.\ne.jpg: File name not "
                  "allowed.\nf.jpg: File name not allowed.\nand 2 more.\nOpen the log?");
    EXPECT_EQ(shortfallText(uploadShortfall(stopped)),
              "Operation complete.\n\n1 file(s) refused by the server were left out:\n" + named +
                  "\nThe connection to the server was lost.\nThe upload stopped early: 3 file(s) not "
                  "uploaded.\nOpen the log?");
}

}  // namespace
