#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// How a save ended: written, or why not (the system's error text where there is one).
struct SaveResult {
    bool saved = false;
    QString cause;

    static SaveResult done() { return {true, {}}; }
    static SaveResult failed(const QString& cause) { return {false, cause}; }
};

// The cause the system gives for its last failed call (errno), in its own words.
QString systemCause();

// Writes a file so that its target is replaced only by a complete result: the writer fills a new
// hidden file beside the target, which is renamed over the target when the writer succeeded and
// removed otherwise. A failed write leaves the old target untouched and nothing else behind.
// The writer gets the temporary file's path in the file system's encoding.
SaveResult saveReplacing(const QString& target,
                         const std::function<SaveResult(const QByteArray& tempPath)>& writer);

// A new, empty, uniquely named hidden file beside target (".name.XXXXXX"), created with the
// permissions a new file gets; empty when none could be created, errno telling why.
QString createTemporarySibling(const QString& target);
