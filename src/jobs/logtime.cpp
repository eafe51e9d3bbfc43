#include "jobs/logtime.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

QString logTimeFormat(const QLocale& locale) {
    // The long format may carry a time zone ("t" to "tttt"); drop it with the blanks around it.
    QString format = locale.timeFormat(QLocale::LongFormat);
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
