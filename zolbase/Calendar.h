#pragma once
// The calendar behind date/time values: whole day counts from 30 December 1899 (day 0) and
// proleptic Gregorian dates, with the English month and day names that labels and read-outs use
// whatever the system's locale.

#include <QLatin1StringView>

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

// "Jan" or "January" for month 1..12.
QLatin1StringView EnglishMonthName(int month, bool full);
// "Sun" or "Sunday" for day of week 1 (Sunday) .. 7 (Saturday).
QLatin1StringView EnglishDayName(int dayOfWeek, bool full);
