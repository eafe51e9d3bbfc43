#include "app/transfershortfall.h"

#include "ftp/ftpfailurecause.h"

std::optional<TransferShortfall> downloadShortfall(const DownJobResult& result) {
    using Ending = DownJobResult::Ending;
    const bool failed = result.ending == Ending::ConnectFailed || result.ending == Ending::FtpFailed;
    if (result.cancelled || (!failed && result.filesNotDownloaded == 0))
        return std::nullopt;
    TransferShortfall s;
    s.direction = TransferShortfall::Direction::Download;
    s.hostNotFound = result.ending == Ending::ConnectFailed;
    s.cause = failed ? ftpFailureCause(result.error) : QString();
    s.filesNotTransferred = result.filesNotDownloaded;
    s.foldersNotCopied = result.foldersNotCopied;
    s.logName = QStringLiteral("download.log");
    return s;
}

// A run that ended normally started every file it was to store; files of other types are never sent.
std::optional<TransferShortfall> uploadShortfall(const UpJobResult& result) {
    using Ending = UpJobResult::Ending;
    if (result.cancelled || (result.ending != Ending::ConnectFailed && result.ending != Ending::FtpFailed))
        return std::nullopt;
    TransferShortfall s;
    s.direction = TransferShortfall::Direction::Upload;
    s.hostNotFound = result.ending == Ending::ConnectFailed;
    s.cause = ftpFailureCause(result.error);
    s.filesNotTransferred = result.filesNotTransferred();
    s.logName = QStringLiteral("upload.log");
    return s;
}
