#pragma once

#include <QString>

#include <cstdio>

// Writes text and a line end in the terminal's encoding, at once.
inline void printLine(std::FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}
