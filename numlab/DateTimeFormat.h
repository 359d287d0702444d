#pragma once
// Date/time values as text. A date-time is a day count from 30 December 1899 whose fraction is
// the time of day. Patterns use the classic letter codes; month and day names come from the
// default locale (QLocale()), so a read-out speaks the user's language.

#include <QString>
#include <optional>

// A date-time split into calendar fields.
struct TDateTimeParts {
    int Year = 1899;
    int Month = 12; // 1..12
    int Day = 30;   // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int MSec = 0;
    int DayOfWeek = 7; // 1 = Sunday .. 7 = Saturday
};

// Splits a date-time into its fields. The date is the day count truncated toward zero and the
// time of day is the absolute fraction, rounded to the millisecond (so -1.25 is 29 December
// 1899, 06:00). Values outside the years 1..9999, NaN and infinities give nothing.
std::optional<TDateTimeParts> DecodeDateTimeValue(double value);

// Formats a date-time by a pattern, or nothing when the value has no calendar date (see
// DecodeDateTimeValue). Letter codes, case-insensitive:
//   d dd ddd dddd   day, two-digit day, day name abbreviated or full ("Mon", "Monday")
//   m mm mmm mmmm   month, two-digit month, month name abbreviated or full ("Jan", "January")
//                   (minutes right after an hour code); names in the default locale's language
//   yy yyyy         two- or four-digit year (y and yy two digits, three or more four digits)
//   h hh            hour (12-hour clock when the pattern has an am/pm code)
//   n nn  s ss      minute, second
//   z zzz           millisecond, three-digit millisecond
//   am/pm a/p ampm  "am"/"pm" or "a"/"p" in the case written, ampm gives "AM"/"PM"
// Text in single or double quotes is copied without its quotes; every other character is
// copied as it stands, so "/" and ":" are literal separators.
std::optional<QString> FormatDateTimeText(const QString& pattern, double value);
