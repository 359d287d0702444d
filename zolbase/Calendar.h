#pragma once
// The calendar behind date/time values: whole day counts from 30 December 1899 (day 0) and
// proleptic Gregorian dates, with the month and day names that labels and read-outs show.

#include <QString>

// Day count of 1 January 1970, for conversions from Unix time.
constexpr long long kUnixEpochDayCount = 25569;

// Integer division rounding toward minus infinity (b > 0), and the matching remainder (0..b-1).
constexpr long long FloorDiv(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
constexpr long long FloorMod(long long a, long long b) {
    return a - FloorDiv(a, b) * b;
}

// The date of a whole day count (month 1..12, day 1..31).
void DateOfDayCount(long long dayCount, int& year, int& month, int& day);
// The day count of a date (month 1..12).
long long DayCountOfDate(long long year, int month, int day);

// Name of month 1..12 in the default locale (QLocale()), abbreviated or full: "Jan" or
// "January" in the C and English locales, "janv." or "janvier" in French. Empty for other
// numbers.
QString LocaleMonthName(int month, bool full);
// Name of day of week 1 (Sunday) .. 7 (Saturday) in the default locale: "Sun" or "Sunday" in
// the C and English locales. Empty for other numbers.
QString LocaleDayName(int dayOfWeek, bool full);
