#include "numlab/DateTimeFormat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct PatternCase {
    const char* pattern;
    double value;
    const char* expected;
};

class DateTimePatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(DateTimePatterns, FormatsTheValue) {
    const PatternCase& c = GetParam();
    const auto text = FormatDateTimeText(QString::fromUtf8(c.pattern), c.value);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->toStdString(), c.expected);
}

constexpr double kHour = 1.0 / 24;
constexpr double kMinute = kHour / 60;
constexpr double kSecond = kMinute / 60;

INSTANTIATE_TEST_SUITE_P(
    Patterns, DateTimePatterns,
    ::testing::Values(
        // The read-out's default pattern.
        PatternCase{"mmm-dd, yyyy", 45000, "Mar-15, 2023"},
        PatternCase{"mmm-dd, yyyy", 36585, "Feb-29, 2000"},
        PatternCase{"dd.mm.yyyy hh:nn:ss", 45000.75, "15.03.2023 18:00:00"},
        // m right after an hour code means minutes, also across a separator.
        PatternCase{"hh:mm", 45000.5 + 5 * kMinute, "12:05"},
        PatternCase{"d/m/yy h:n:s", 45000 + 7 * kHour + 8 * kMinute + 9 * kSecond, "15/3/23 7:8:9"},
        PatternCase{"hh:nn:ss.zzz", 45000 + 12 * kSecond + 0.345 * kSecond, "00:00:12.345"},
        // Names in the C locale the tests run in (see DateTimeLocaleTest.cpp).
        PatternCase{"dddd, d mmmm yyyy", 0, "Saturday, 30 December 1899"},
        PatternCase{"ddd DD MMM", 45000, "Wed 15 Mar"},
        // 12-hour clock with the am/pm texts in the pattern's letter case.
        PatternCase{"h:nn am/pm", 45000.75, "6:00 pm"}, PatternCase{"h AM/PM", 45000, "12 AM"},
        PatternCase{"hh a/p", 45000.5, "12 p"}, PatternCase{"h ampm", 45000.25, "6 AM"},
        // Quoted text is copied without its quotes.
        PatternCase{"'day' d \"of\" mmmm", 45000, "day 15 of March"},
        PatternCase{"'unterminated d", 45000, "unterminated d"},
        // Negative values: date truncated toward zero, time of day from the absolute fraction.
        PatternCase{"dd.mm.yyyy hh:nn", -1.25, "29.12.1899 06:00"},
        PatternCase{"dd.mm.yyyy hh:nn", -0.25, "30.12.1899 06:00"},
        // A time that rounds to midnight moves to the next day.
        PatternCase{"dd.mm.yyyy hh:nn:ss", 45000 + 0.9999999999, "16.03.2023 00:00:00"},
        // The calendar's ends.
        PatternCase{"dd.mm.yyyy ddd", -693593, "01.01.0001 Mon"},
        PatternCase{"dd.mm.yyyy ddd", 2958465, "31.12.9999 Fri"}));

TEST(DateTimeFormat, ValuesWithoutACalendarDateGiveNothing) {
    const QString pattern = QStringLiteral("mmm-dd, yyyy");
    EXPECT_FALSE(FormatDateTimeText(pattern, -693594).has_value());
    EXPECT_FALSE(FormatDateTimeText(pattern, 2958466).has_value());
    EXPECT_FALSE(FormatDateTimeText(pattern, 1e300).has_value());
    EXPECT_FALSE(FormatDateTimeText(pattern, std::nan("")).has_value());
    EXPECT_FALSE(FormatDateTimeText(pattern, std::numeric_limits<double>::infinity()).has_value());
}

TEST(DateTimeFormat, DecodesFieldsAndDayOfWeek) {
    const auto p = DecodeDateTimeValue(45000 + 13 * kHour + 14 * kMinute + 15 * kSecond);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Year, 2023);
    EXPECT_EQ(p->Month, 3);
    EXPECT_EQ(p->Day, 15);
    EXPECT_EQ(p->Hour, 13);
    EXPECT_EQ(p->Minute, 14);
    EXPECT_EQ(p->Second, 15);
    EXPECT_EQ(p->MSec, 0);
    EXPECT_EQ(p->DayOfWeek, 4); // Wednesday, Sunday being 1
}

} // namespace
