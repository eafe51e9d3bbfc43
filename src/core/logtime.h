#pragma once

#include <QString>

class QDateTime;
class QLocale;

// The time and date that the start and stop lines of a work log carry: the locale's time of day with
// seconds and its AM/PM marker where it uses one (no time zone), one space, the locale's short date
// with the year in four digits. English (United States): "2:05:09 PM 12/6/2026".
QString logTimeAndDate(const QDateTime& when, const QLocale& locale);
QString logTimeFormat(const QLocale& locale);
QString logDateFormat(const QLocale& locale);
