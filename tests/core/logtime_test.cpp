/*
 * Checks that logTimeAndDate writes a QDateTime as the locale's time with seconds, then its date
 * with a four-digit year. It also checks, for every locale Qt knows, that logTimeFormat never
 * brings in a time-zone field.
 */
#include "core/logtime.h"
#include "support/qtprinters.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The day differs from the month, so each locale's day and month order shows. Hour 14 shows the
// 12-hour or 24-hour clock, and 7:00:03 shows whether the hour gets a leading zero.
const QDateTime kAfternoon(QDate(2026, 12, 6), QTime(14, 5, 9));
const QDateTime kMorning(QDate(2026, 1, 9), QTime(7, 0, 3));

TEST(LogTime, FollowsTheLocaleWithSecondsAndAFourDigitYear) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(logTimeAndDate(kAfternoon, us), "2:05:09 PM 12/6/2026");
    EXPECT_EQ(logTimeAndDate(kMorning, us), "7:00:03 AM 1/9/2026");

    const QLocale de(QLocale::German, QLocale::Germany);
    EXPECT_EQ(logTimeAndDate(kAfternoon, de), "14:05:09 06.12.2026");

    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
    EXPECT_EQ(logTimeAndDate(kMorning, gb), "07:00:03 09/01/2026");
}

TEST(LogTime, NeverCarriesATimeZone) {
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const QString format = logTimeFormat(locale);
        // In a Qt format string 't' is the time-zone field, so any 't' would put a zone into every
        // log line.
        EXPECT_FALSE(format.contains(u't')) << locale.name().toStdString() << " " << format.toStdString();
        EXPECT_TRUE(format.contains(QLatin1String("ss"))) << locale.name().toStdString();
        // A locale whose short date has no year at all is let off, since there is no year field to
        // widen.
        EXPECT_TRUE(logDateFormat(locale).contains(QLatin1String("yyyy")) ||
                    !locale.dateFormat(QLocale::ShortFormat).contains(u'y'))
            << locale.name().toStdString();
    }
}

}  // namespace
