// Texts of duration and calendar axes: the calendar of day counts, durations and patterns.
#include "scale/DateTimeLabels.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

TEST(DayCount, CalendarDatesAroundTheOriginAndAtTheEnds) {
    struct Case {
        int y, m, d;
        double day;
    };
    // Day 0 is 30 December 1899, so 1 January 1900 is day 2 and 1 March 1900 is day 61, with no 29
    // February 1900 between them. 2000 has its leap day, 36585.
    const Case cases[] = {
        {1899, 12, 30, 0},
        {1899, 12, 29, -1},
        {1900, 1, 1, 2},
        {1900, 3, 1, 61},
        {2000, 2, 29, 36585},
        {2000, 3, 1, 36586},
        {1, 1, 1, FirstCalendarDay},
        {9999, 12, 31, LastCalendarDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(DayCountOfDate(c.y, c.m, c.d), c.day);
        // Adding 0.75 gives 18:00 on the same date even for day -1, because the fraction counts
        // forward from the whole day below the value.
        const auto p = DecodeDayCount(c.day + 0.75);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->Year, c.y);
        EXPECT_EQ(p->Month, c.m);
        EXPECT_EQ(p->DayOfMonth, c.d);
        EXPECT_EQ(p->Hour, 18);
    }
    // Values that are not finite or lie past the calendar give no date.
    EXPECT_FALSE(DecodeDayCount(NAN).has_value());
    EXPECT_FALSE(DecodeDayCount(INFINITY).has_value());
    EXPECT_FALSE(DecodeDayCount(1e12).has_value());
}

TEST(FormatDuration, SignHoursMinutesSecondsAndMilliseconds) {
    struct Case {
        double seconds;
        bool ms;
        const char* text;
    };
    const Case cases[] = {
        {90.5, true, " 00:01:30.500"},
        {90.5, false, " 00:01:30"},
        {0, false, " 00:00:00"},
        {3600, false, " 01:00:00"},
        {-1200, false, "-00:20:00"},
        {0.2, true, " 00:00:00.200"},
        {360000, false, " 100:00:00"},            // hours grow beyond two digits
        {2.9999999999999996, false, " 00:00:03"}, // binary noise below a whole second
        {0.9996, true, " 00:00:01.000"},          // not ".1000"
        {-1e-17, true, " 00:00:00.000"},          // no sign on a value that rounds to zero
    };
    // Each text starts with a sign column, a space or a minus, and hours take at least two digits.
    // Rounding to the shown precision happens before the value is split into fields, so no field
    // can overflow.
    for (const Case& c : cases)
        EXPECT_EQ(FormatDuration(c.seconds, c.ms), QString::fromLatin1(c.text)) << c.seconds;
    // NaN gives an empty string.
    EXPECT_EQ(FormatDuration(NAN, true), QString());
}

TEST(FormatDayCount, PatternCodesOnDatesAndTimes) {
    // 45123 is 16 July 2023; 0.6 of a day is 14:24.
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    // In these patterns, quoted text is copied as is, and mmm is the month name while yy gives two
    // year digits. The am/pm code switches to a 12-hour clock whose case follows the code, with
    // 12am at midnight and 12pm at noon. The zz code gives hundredths and zzz milliseconds.
    const Case cases[] = {
        {"dd\"-\"mmm\"-\"yyyy", 45123, "16-Jul-2023"},
        {"mm\"/\"dd\"/\"yy", 45123, "07/16/23"},
        {"yyyy\".\"mm\".\"dd", 2, "1900.01.01"},
        {"hh\":\"nn", 45123.6, "14:24"},
        {"h\"h\"nn", 45123 + 9.5 / 24, "9h30"},
        {"ham/pm", 45123 + 14.0 / 24, "2pm"},
        {"ham/pm", 45123, "12am"},
        {"ham/pm", 45123.5, "12pm"},
        {"hAM/PM", 45123 + 1.0 / 24, "1AM"},
        {"h\":\"nn\".\"ssam/pm", 45123 + (13 * 3600 + 5 * 60 + 7) / 86400.0, "1:05.07pm"},
        {"hh\":\"nn\":\"ss.zz", 45123 + 15.05 / 86400, "00:00:15.05"},
        {"ss.zzz", 45123 + 1.234 / 86400, "01.234"},
        // Before day 0 the count goes on linearly: -1.25 is 18:00 the day before day -1.
        {"dd\"-\"mmm\"-\"yyyy hh\":\"nn", -1.25, "28-Dec-1899 18:00"},
        {"dd\"-\"mmm\"-\"yyyy hh\":\"nn", -2 - 1e-9, "28-Dec-1899 00:00"},
        {"dd\"-\"mmm hh\":\"nn", 3e-9, "30-Dec 00:00"},
        // A time that rounds to midnight belongs to the next day.
        {"dd hh\":\"nn\":\"ss", 45123 - 1e-10, "16 00:00:00"},
        // Quoted text is copied, so letters and quotes can be separators.
        {"dd'\"'mm", 45123, "16\"07"},
        {"hh\"h\"", 45123.25, "06h"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDayCount(QString::fromLatin1(c.pattern), c.value),
                  QString::fromLatin1(c.text))
            << c.pattern << " " << c.value;
    EXPECT_EQ(FormatDayCount("dd", NAN), QString());
}

// Each case checks three patterns built from the same settings: the date under a time label, a
// month tick and a day tick.
TEST(DateLabelPatterns, DateOrdersYearLengthsAndSeparators) {
    // The patterns as they read on 16 July 2023.
    const double day = 45123;
    struct Case {
        bool monthName;
        TYearLength year;
        TDateOrder order;
        char sep;
        const char* date;  // with a time label
        const char* month; // of a month tick
        const char* days;  // of a day tick
    };
    // Without a year, the month and day patterns keep the separator on the year's side, as in
    // "Jul-" and "-07". The separators d and " come out literally rather than being read as codes
    // or quotes.
    const Case cases[] = {
        {true, ylYYYY, doDDMMYY, '-', "16-Jul-2023", "Jul-2023", "16-Jul-2023"},
        {false, ylYY, doMMDDYY, '/', "07/16/23", "07/23", "07/16/23"},
        {true, ylYYYY, doYYMMDD, '.', "2023.Jul.16", "2023.Jul", "2023.Jul.16"},
        {true, ylNone, doDDMMYY, '-', "16-Jul", "Jul-", "16-Jul-"},
        {true, ylNone, doMMDDYY, '-', "Jul-16", "Jul-", "Jul-16-"},
        {false, ylNone, doYYMMDD, '-', "07-16", "-07", "-07-16"},
        {false, ylYY, doDDMMYY, 'd', "16d07d23", "07d23", "16d07d23"},
        {false, ylYY, doDDMMYY, '"', "16\"07\"23", "07\"23", "16\"07\"23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const QChar sep = QLatin1Char(c.sep);
        EXPECT_EQ(FormatDayCount(DateLabelPattern(c.monthName, c.year, c.order, sep), day),
                  QString::fromLatin1(c.date));
        EXPECT_EQ(FormatDayCount(MonthLabelPattern(c.monthName, c.year, c.order, sep), day),
                  QString::fromLatin1(c.month));
        EXPECT_EQ(FormatDayCount(DayLabelPattern(c.monthName, c.year, c.order, sep), day),
                  QString::fromLatin1(c.days));
    }
}

TEST(TimeLabelPatterns, UnitsAndTimeFormats) {
    // 14:05:30.25 on some day.
    const double t = 45123 + (14 * 3600 + 5 * 60 + 30.25) / 86400;
    struct Case {
        TTimeUnit unit;
        TTimeFormat format;
        const char* text;
    };
    // The unit sets the last field shown. Hours give 14:05 in the colon format but only 14h in the
    // h format, and hundredths add .25. The AM/PM format writes 2 for hour 14 without a leading
    // zero.
    const Case cases[] = {
        {tuHours, tfHHMMSS, "14:05"},
        {tuHours, tfHHhMM, "14h"},
        {tuHours, tfAMPM, "2pm"},
        {tuMinutes, tfHHMMSS, "14:05"},
        {tuMinutes, tfHHhMM, "14h05"},
        {tuMinutes, tfAMPM, "2:05pm"},
        {tuSeconds, tfHHMMSS, "14:05:30"},
        {tuSeconds, tfHHhMM, "14h05:30"},
        {tuSeconds, tfAMPM, "2:05.30pm"},
        {tuHundredths, tfHHMMSS, "14:05:30.25"},
        {tuHundredths, tfHHhMM, "14h05:30.25"},
        {tuHundredths, tfAMPM, "2:05.30.25pm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDayCount(TimeLabelPattern(c.unit, c.format, QLatin1Char(':')), t),
                  QString::fromLatin1(c.text))
            << int(c.unit) << " " << int(c.format);
    // Any character serves as the time separator.
    EXPECT_EQ(FormatDayCount(TimeLabelPattern(tuSeconds, tfHHMMSS, QLatin1Char('h')), t),
              QStringLiteral("14h05h30"));
}
