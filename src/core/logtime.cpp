#include "core/logtime.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

QString logTimeFormat(const QLocale& locale) {
    // The short format has the locale's hour, separator and AM/PM placement; seconds are added after
    // the minutes with the same separator. Some locales' long formats spell seconds out in words or
    // carry a time zone, so they serve only when the short one has no minutes to follow.
    static const QRegularExpression minutes(QStringLiteral("([hH]{1,2})([^hHmMsaApPt]+)(m{1,2})"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    const QRegularExpressionMatch match = minutes.match(format);
    if (match.hasMatch() && !format.contains(u's')) {
        format.replace(match.capturedStart(), match.capturedLength(),
                       match.captured(1) + match.captured(2) + QStringLiteral("mm") + match.captured(2) +
                           QStringLiteral("ss"));
    } else if (!format.contains(u's')) {
        format = locale.timeFormat(QLocale::LongFormat);
    }
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return format.trimmed();
}

QString logDateFormat(const QLocale& locale) {
    // A two-digit year ("yy" standing alone) becomes four digits; "yyyy" stays.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(shortYear, QStringLiteral("yyyy"));
    return format;
}

QString logTimeAndDate(const QDateTime& when, const QLocale& locale) {
    return locale.toString(when.time(), logTimeFormat(locale)) + u' ' +
           locale.toString(when.date(), logDateFormat(locale));
}

QString logTimeAndDateNow() {
    return logTimeAndDate(QDateTime::currentDateTime(), QLocale());
}
