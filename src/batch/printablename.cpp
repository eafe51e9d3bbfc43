/*
 * Escapes a name one character at a time: a tab becomes \x09, DEL becomes \x7f, a backslash
 * becomes two, and every other character is left as it is.
 */
#include "batch/printablename.h"

QString printableName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
