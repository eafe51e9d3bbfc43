#pragma once

#include "ftp/ftplistentry.h"
#include "ftp/ftplistformat.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

// Turns the lines of one LIST reply into entries. The format is read from the first line and
// holds for every line. A line that does not parse drops every entry gathered before it, so a
// listing never mixes entries from before and after a line it could not read.
class TFTPListParser {
public:
    static TFTPListFormat detectFormat(const QString& firstLine);

    static QList<TFTPListEntry> parse(const QStringList& lines);
    // now: the local time against which dates listed without a year are placed.
    static QList<TFTPListEntry> parse(const QStringList& lines, const QDateTime& now);

private:
    static std::optional<TFTPListEntry> parseUnixLine(const QString& line, const QDate& today);
    static std::optional<TFTPListEntry> parseDosLine(const QString& line);
};
