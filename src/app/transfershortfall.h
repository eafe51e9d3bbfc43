#pragma once

#include "app/commandreport.h"
#include "ftp/downjob.h"
#include "ftp/upjob.h"

#include <optional>

// What a download or upload run left undone, for the end of its command; nothing when it did all it
// was asked, or when it was cancelled (the command then says that instead).
std::optional<TransferShortfall> downloadShortfall(const DownJobResult& result);
std::optional<TransferShortfall> uploadShortfall(const UpJobResult& result);
