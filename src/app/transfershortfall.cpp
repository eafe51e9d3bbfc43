#include "app/transfershortfall.h"

namespace {

QString causeOf(const TFTPError& error) {
    return error.Text;
}

}  // namespace

std::optional<TransferShortfall> downloadShortfall(const DownJobResult& result) {
    using Ending = DownJobResult::Ending;
    const bool failed = result.ending == Ending::ConnectFailed || result.ending == Ending::FtpFailed;
    if (result.cancelled || (!failed && result.filesNotDownloaded == 0))
        return std::nullopt;
    TransferShortfall s;
    s.direction = TransferShortfall::Direction::Download;
    s.hostNotFound = result.ending == Ending::ConnectFailed;
    s.cause = failed ? causeOf(result.error) : QString();
    s.filesNotTransferred = result.filesNotDownloaded;
    s.logName = QStringLiteral("download.log");
    return s;
}

std::optional<TransferShortfall> uploadShortfall(const UpJobResult& result) {
    using Ending = UpJobResult::Ending;
    // A run that ended normally started every file it was to store; files of other types are never sent.
    if (result.cancelled || result.ending == Ending::Completed)
        return std::nullopt;
    TransferShortfall s;
    s.direction = TransferShortfall::Direction::Upload;
    s.hostNotFound = result.ending == Ending::ConnectFailed;
    s.cause = causeOf(result.error);
    s.filesNotTransferred = result.filesTotal - result.filesStored - result.filesLeftAlone;
    s.logName = QStringLiteral("upload.log");
    return s;
}
