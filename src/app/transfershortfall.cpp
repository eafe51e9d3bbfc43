#include "app/transfershortfall.h"

#include "app/hostnotfound.h"

namespace {

// A connection or login that failed is told as the windows tell it when they connect.
QString causeOf(bool connectFailed, const TFTPError& error, const QString& cause) {
    return connectFailed ? hostNotFoundText(error) : cause;
}

}  // namespace

std::optional<TransferShortfall> downloadShortfall(const DownJobResult& result) {
    using Ending = DownJobResult::Ending;
    const bool failed = result.ending == Ending::ConnectFailed || result.ending == Ending::FtpFailed;
    const bool leftSome = result.filesNotDownloaded > 0 || result.foldersNotCopied > 0;
    if (result.cancelled || (!failed && !leftSome))
        return std::nullopt;
    TransferShortfall s;
    s.direction = TransferShortfall::Direction::Download;
    s.cause = causeOf(result.ending == Ending::ConnectFailed, result.error, result.cause);
    s.filesNotTransferred = result.filesNotDownloaded;
    s.foldersNotCopied = result.foldersNotCopied;
    s.stoppedEarly = failed;
    s.logName = QStringLiteral("download.log");
    return s;
}

// A run that ended normally started every file it was to store; files of other types are never sent.
// Files the server refused one by one are named, whether the run went on to its end or not.
std::optional<TransferShortfall> uploadShortfall(const UpJobResult& result) {
    using Ending = UpJobResult::Ending;
    const bool failed = result.ending == Ending::ConnectFailed || result.ending == Ending::FtpFailed;
    if (result.cancelled || (!failed && result.refused.isEmpty()))
        return std::nullopt;
    TransferShortfall s;
    s.direction = TransferShortfall::Direction::Upload;
    s.stoppedEarly = failed;
    s.cause = causeOf(result.ending == Ending::ConnectFailed, result.error, result.cause);
    s.filesNotTransferred = result.filesNotTransferred();
    for (const RefusedFile& file : result.refused)
        s.refusedFiles << file.path + QStringLiteral(": ") + file.reason;
    s.logName = QStringLiteral("upload.log");
    return s;
}
