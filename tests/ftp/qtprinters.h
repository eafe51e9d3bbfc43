/*
 * Gives gtest readable printers for QString, QStringList and QByteArray, so failed expectations
 * show quoted text.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable gtest messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[';
    // Each element goes on its own indented line, so long lists show one entry per line.
    for (const QString& text : list)
        *os << "\n  \"" << text.toStdString() << '"';
    *os << " ]";
}
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toStdString() << '"';
}
