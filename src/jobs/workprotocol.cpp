/*
 * Frames messages with a length prefix and turns requests and outcomes into payloads with
 * QDataStream. Each payload starts with a tag of its kind, followed by fields in a fixed order.
 * The decoder reads the same fields in the same order and types, so a field added to one side only
 * misreads everything after it. Decoders return nothing on a wrong tag, a stream error or an enum
 * value out of range.
 */
#include "jobs/workprotocol.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace {
constexpr quint32 kRequestTag = 0x56524551;  // "VREQ"
constexpr quint32 kOutcomeTag = 0x56524553;  // "VRES"
}  // namespace

QByteArray frame(const QByteArray& payload) {
    QByteArray bytes(kFrameHeaderSize, Qt::Uninitialized);
    // For example, a 5-byte payload gets the header 00 00 00 00 00 00 00 05.
    qToBigEndian<quint64>(quint64(payload.size()), bytes.data());
    return bytes + payload;
}

quint64 frameLength(const char* header) {
    return qFromBigEndian<quint64>(header);
}

// The buffer stays untouched until a whole frame is there, so bytes may be appended as they arrive
// and this called until it returns nothing.
std::optional<QByteArray> takeFrame(QByteArray& buffer) {
    if (buffer.size() < kFrameHeaderSize)
        return std::nullopt;
    const quint64 length = frameLength(buffer.constData());
    // The comparison is done as 64-bit unsigned, so a huge announced length just waits instead of
    // turning negative.
    if (quint64(buffer.size() - kFrameHeaderSize) < length)
        return std::nullopt;
    QByteArray payload = buffer.mid(kFrameHeaderSize, qsizetype(length));
    buffer.remove(0, kFrameHeaderSize + qsizetype(length));
    return payload;
}

QByteArray encodeRequest(const WorkRequest& r) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Ints go out as qint32 so their size on the wire is fixed; decodeRequest reads them back in
    // the same order.
    out << kRequestTag << r.id << qint32(r.task) << qint32(r.page) << r.path << r.recipe.keepSize
        << qint32(r.recipe.targetWidth) << qint32(r.recipe.targetHeight) << qint32(r.recipe.formatIndex)
        << qint32(r.recipe.quality) << r.recipe.preshrink << r.recipe.stripMetadata << r.forSingleTiff;
    return bytes;
}

std::optional<WorkRequest> decodeRequest(const QByteArray& payload) {
    QDataStream in(payload);
    quint32 tag = 0;
    qint32 task = 0, page = 0, width = 0, height = 0, format = 0, quality = 0;
    WorkRequest r;
    in >> tag >> r.id >> task >> page >> r.path >> r.recipe.keepSize >> width >> height >> format >>
        quality >> r.recipe.preshrink >> r.recipe.stripMetadata >> r.forSingleTiff;
    // A task past PrintPage is refused, so a new task needs this bound moved too.
    if (tag != kRequestTag || in.status() != QDataStream::Ok || task < int(WorkRequest::Task::Convert) ||
        task > int(WorkRequest::Task::PrintPage))
        return std::nullopt;
    r.task = WorkRequest::Task(task);
    r.page = page;
    r.recipe.targetWidth = width;
    r.recipe.targetHeight = height;
    r.recipe.formatIndex = format;
    r.recipe.quality = quality;
    return r;
}

QByteArray encodeOutcome(quint64 id, const FileOutcome& outcome) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kOutcomeTag << id << qint32(outcome.kind) << qint32(outcome.pages.size());
    for (const PageOutcome& page : outcome.pages)
        out << page.locked << page.data << page.cause;
    return bytes;
}

std::optional<std::pair<quint64, FileOutcome>> decodeOutcome(const QByteArray& payload) {
    QDataStream in(payload);
    quint32 tag = 0;
    quint64 id = 0;
    qint32 kind = 0, count = 0;
    in >> tag >> id >> kind >> count;
    if (tag != kOutcomeTag || in.status() != QDataStream::Ok || count < 0 ||
        kind < int(FileOutcome::Kind::Unopened) || kind > int(FileOutcome::Kind::Lost))
        return std::nullopt;
    FileOutcome outcome;
    outcome.kind = FileOutcome::Kind(kind);
    // A stream error ends the loop early and fails the decode below, so a truncated page list is
    // never returned.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PageOutcome page;
        in >> page.locked >> page.data >> page.cause;
        outcome.pages << page;
    }
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return std::make_pair(id, outcome);
}
