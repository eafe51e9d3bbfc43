/*
 * Walks a batch's source tree depth first and hands every taken file to the sink, which also
 * supplies the cancel checks, status lines, log lines and the marked rows of the root level.
 * Folders below the root are listed from disk and filtered by the settings' extensions and
 * subfolder switch. The path style decides the joining: conversion paths join with "/", print
 * paths keep folder paths ending in "/". The output folder is never entered.
 */
#include "jobs/batchwalker.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// The same folder whatever the spelling: links resolved where the folder exists.
QString placeOf(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // A path that does not exist yet has an empty canonical form, so its cleaned absolute path is
    // compared instead.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

BatchWalker::BatchWalker(WalkSink& sink, Settings settings) : m_sink(sink), m_settings(std::move(settings)) {}

void BatchWalker::walk(const QString& path) {
    QList<WalkEntry> level;
    // A cancel before the listing leaves the level empty, so the walk returns at once.
    if (!m_sink.cancelPoint())
        level = path == m_settings.rootPath ? rootEntries() : listFolder(path);

    for (const WalkEntry& record : level) {
        m_sink.showStatus();
        if (m_sink.cancelPoint())
            break;
        // Root rows are taken by their mark; a listed folder is taken only with subfolders
        // included.
        if (!record.take)
            continue;
        if (record.isFile) {
            if (m_settings.takesFile && !m_settings.takesFile(record))
                continue;
            const QString verb = m_settings.style == PathStyle::Conversion ? QStringLiteral("Converting : ")
                                                                           : QStringLiteral("Printing : ");
            m_sink.showStatus(verb + record.fullPath);
            m_sink.handFile(record);
        } else if (const QString sub = subPath(path, record); !isOutputFolder(sub)) {
            m_sink.logLine(QStringLiteral("Current item is folder, going to the sublevel"));
            walk(sub);
        }
    }
}

QList<WalkEntry> BatchWalker::rootEntries() {
    QList<WalkEntry> level;
    for (const ItemData& row : m_sink.rootItems())
        level << WalkEntry{row.Marked, row.Name, row.FullPath, row.Ext, row.IsFile};
    m_sink.logLine(QStringLiteral("Root items loaded"));
    return level;
}

QList<WalkEntry> BatchWalker::listFolder(const QString& path) {
    m_sink.logLine(QStringLiteral("Scanning ") + path);
    m_sink.beforeListing(path);
    QList<WalkEntry> level;
    // Hidden entries (a leading dot) and anything that is neither file nor folder are not listed.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot);
    bool first = true;
    while (it.hasNext()) {
        // The first entry needs no cancel check: walk() made one just before listing.
        if (!first) {
            if (m_sink.cancelPoint())
                break;
            m_sink.showStatus(QStringLiteral("Scanning : ") + path);
        }
        first = false;
        it.next();
        const QFileInfo info = it.fileInfo();
        if (takesEntry(info))
            level << entryFor(info, path);
    }
    return level;
}

bool BatchWalker::takesEntry(const QFileInfo& info) const {
    // A linked folder is not a plain folder: like a file, it is taken only for a listed extension.
    const bool plainFolder = info.isDir() && !info.isSymLink();
    return m_settings.extensions.contains(upperExtension(info.fileName())) ||
           (plainFolder && m_settings.includeSubfolders);
}

WalkEntry BatchWalker::entryFor(const QFileInfo& info, const QString& path) const {
    WalkEntry entry;
    // A linked folder counts as a file, so the walk never follows the link into it.
    entry.isFile = !(info.isDir() && !info.isSymLink());
    // A folder named "a.JPG" with subfolders off passes takesEntry by its extension, but take
    // stays false and walk() skips it.
    entry.take = entry.isFile || m_settings.includeSubfolders;
    entry.name = info.fileName();
    entry.extension = upperExtension(entry.name);
    // In print style the folder path already ends in "/", as subPath() builds it.
    entry.fullPath = m_settings.style == PathStyle::Conversion ? path + u'/' + entry.name : path + entry.name;
    return entry;
}

QString BatchWalker::subPath(const QString& path, const WalkEntry& folder) const {
    return m_settings.style == PathStyle::Conversion ? path + u'/' + folder.name : folder.fullPath + u'/';
}

// Compared when the walk reaches a folder, as the job may create its output folder meanwhile.
bool BatchWalker::isOutputFolder(const QString& path) const {
    return !m_settings.outputFolder.isEmpty() && placeOf(path) == placeOf(m_settings.outputFolder);
}
