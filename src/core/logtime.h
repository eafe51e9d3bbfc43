#pragma once

#include <QString>

class QDateTime;
class QLocale;

// The time and date that the start and stop lines of a work log carry: the locale's time of day with
// seconds and its AM/PM marker where it uses one (no time zone), one space, the locale's short date
// with the year in four digits. English (United States): "2:05:09 PM 12/6/2026".
QString logTimeAndDate(const QDateTime& when, const QLocale& locale);
// The same for the present moment in the default locale: what a start or stop line says.
QString logTimeAndDateNow();
QString logTimeFormat(const QLocale& locale);
QString logDateFormat(const QLocale& locale);
