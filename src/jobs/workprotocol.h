#pragma once

#include "jobs/fileoutcome.h"
#include "jobs/imageprep.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The messages between a batch job and its helper processes. Each message is a frame: its length
// as 8 bytes, big-endian, then its payload.

struct WorkRequest {
    enum class Task {
        Convert,    // the whole file, as the conversion writes it
        PrintLook,  // what printing learns of the file (printoutcome.h)
        PrintPage,  // one page of a multi-page file, for printing
    };
    quint64 id = 0;
    Task task = Task::Convert;
    int page = 0;  // PrintPage only
    QString path;
    ImageRecipe recipe;
    bool forSingleTiff = false;  // pages come back as TIFFs to append, not encoded for the output format
};

QByteArray frame(const QByteArray& payload);
// The payload of the first whole frame in buffer, removed from it; empty while the frame is incomplete.
std::optional<QByteArray> takeFrame(QByteArray& buffer);
constexpr qsizetype kFrameHeaderSize = 8;
// The payload length a frame header announces.
quint64 frameLength(const char* header);

QByteArray encodeRequest(const WorkRequest& request);
std::optional<WorkRequest> decodeRequest(const QByteArray& payload);

QByteArray encodeOutcome(quint64 id, const FileOutcome& outcome);
std::optional<std::pair<quint64, FileOutcome>> decodeOutcome(const QByteArray& payload);
