#pragma once
// Texts of duration and calendar axes: the calendar of day counts, durations in seconds as
// h:mm:ss, and date/time patterns. A day count counts days from 30 December 1899 (day 0), its
// fraction being the time of day; values before day 0 continue the same linear count, so -1.25
// is 18:00 on 28 December 1899. Month names come from the default locale (QLocale()), so an
// axis speaks the user's language; am/pm are written as the pattern spells them.

#include "zolbase/Calendar.h"
#include "zolbase/ZolTypes.h"

#include <QChar>
#include <QString>
#include <optional>

// Day counts of 1 January of the year 1 and of 31 December 9999.
constexpr double FirstCalendarDay = -693593;
constexpr double LastCalendarDay = 2958465;

// A day count split into calendar fields (proleptic Gregorian calendar).
struct TDayCountParts {
    double Day = 0; // the whole day the value lies in
    int Year = 1899;
    int Month = 12; // 1..12
    int DayOfMonth = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int MSec = 0; // the time of day is rounded to the millisecond
};

// Splits a day count into its fields. Values within 1e-8 of a whole day count as that day at
// midnight; a time that rounds up to midnight belongs to the next day. Nothing for NaN,
// infinities and values beyond a billion days.
std::optional<TDayCountParts> DecodeDayCount(double value);

// A duration in seconds as text: a sign position (blank or "-"), hours with at least two
// digits, minutes and seconds with two, and with milliseconds ".zzz" (90.5 gives
// " 00:01:30.500"). The value is taken to the nearest millisecond first, so a tick that binary
// arithmetic puts a hair below a whole second still shows that second. Empty for NaN and
// infinities.
QString FormatDuration(double seconds, bool withMilliseconds);

// A day count formatted by a pattern. Codes: dd day of month; mm month number, mmm abbreviated
// month name of the default locale ("Jan" in English); yy two-digit, yyyy four-digit year; hh
// hour with two digits, h without a leading zero; nn minutes; ss seconds; zz hundredths, zzz
// milliseconds of a second; am/pm "am" or "pm" (in the letter case written) with a 12-hour
// clock. Text between double (or single) quotes is
// copied without its quotes; any other character is copied as it stands. Empty when the value
// has no date (see DecodeDayCount).
QString FormatDayCount(const QString& pattern, double dayCount);

// The separator as a quoted literal of a pattern, so that any character may serve.
QString QuotedSeparator(QChar separator);

// Pattern of the date shown with a time label: day, month (name or number) and, unless the year
// length is ylNone, the year, in the date order, joined by the separator.
QString DateLabelPattern(bool monthName, TYearLength yearLength, TDateOrder order, QChar separator);

// Pattern of a month tick: month and year part in the date order, joined by the separator; the
// separator stays when the year is left out ("Jan-").
QString MonthLabelPattern(bool monthName, TYearLength yearLength, TDateOrder order,
                          QChar separator);

// Pattern of a day tick: day, month and year part in the date order; the year part and its
// separator are always present.
QString DayLabelPattern(bool monthName, TYearLength yearLength, TDateOrder order, QChar separator);

// Units of time-of-day ticks.
enum TTimeUnit { tuHours, tuMinutes, tuSeconds, tuHundredths };

// Pattern of a time-of-day tick label of the unit in the time format (14:00, 14h or 2pm for
// hours with the separator ":").
QString TimeLabelPattern(TTimeUnit unit, TTimeFormat format, QChar timeSeparator);
