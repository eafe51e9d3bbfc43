#pragma once

#include <QStringList>

// One reply on the control connection: the three-digit code and every line of the reply with
// its first four characters (code and separator) cut off.
struct TFTPReply {
    int Code = 0;
    QStringList Lines;

    // The lines joined by line breaks: the text a refused command reports.
    QString text() const { return Lines.join(QLatin1Char('\n')); }
    QString firstLine() const { return Lines.value(0); }
};
