#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Writes a file so that its target is replaced only by a complete result: the writer fills a new
// hidden file beside the target, which is renamed over the target when the writer succeeded and
// removed otherwise. A failed write leaves the old target untouched and nothing else behind.
// The writer gets the temporary file's path in the file system's encoding.
bool saveReplacing(const QString& target, const std::function<bool(const QByteArray& tempPath)>& writer);

// A new, empty, uniquely named hidden file beside target (".name.XXXXXX"), created with the
// permissions a new file gets; empty when none could be created.
QString createTemporarySibling(const QString& target);
