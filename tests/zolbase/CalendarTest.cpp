// Day counts and dates of the shared calendar.
#include "zolbase/Calendar.h"
#include "common/TestSupport.h"

#include <QLocale>
#include <array>
#include <gtest/gtest.h>

// Day 0 is 30 December 1899, so day 25569 is 1 January 1970; the rows span negative days, years 1
// to 9999 and the leap day of 2000, and each must convert in both directions.
TEST(Calendar, DayCountsAndDates) {
    struct Case {
        long long day;
        int y, m, d;
    };
    const Case cases[] = {
        {0, 1899, 12, 30},  {1, 1899, 12, 31},       {2, 1900, 1, 1},
        {-1, 1899, 12, 29}, {25569, 1970, 1, 1},     {45123, 2023, 7, 16},
        {-693593, 1, 1, 1}, {2958465, 9999, 12, 31}, {36585, 2000, 2, 29},
    };
    for (const Case& c : cases) {
        int y = 0, m = 0, d = 0;
        DateOfDayCount(c.day, y, m, d);
        // Comparing arrays checks the whole date at once, so a failure shows all three parts
        // together.
        EXPECT_EQ((std::array<int, 3>{y, m, d}), (std::array<int, 3>{c.y, c.m, c.d})) << c.day;
        EXPECT_EQ(DayCountOfDate(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
    }
    // Every day of four centuries around day 0 goes there and back.
    for (long long day = -80000; day < 80000; ++day) {
        int y = 0, m = 0, d = 0;
        DateOfDayCount(day, y, m, d);
        // ASSERT stops at the first mismatch instead of flooding the log; about 219 years each way
        // cover 1700, 1800 and 1900, which are not leap years, and 2000, which is.
        ASSERT_EQ(DayCountOfDate(y, m, d), day);
    }
}

TEST(Calendar, NamesComeFromTheDefaultLocale) {
    {
        LocaleScope c(QLocale::c());
        EXPECT_EQ(LocaleMonthName(1, false), "Jan");
        EXPECT_EQ(LocaleMonthName(9, true), "September");
        EXPECT_EQ(LocaleMonthName(12, false), "Dec");
        EXPECT_EQ(LocaleDayName(1, true), "Sunday"); // day 1 is Sunday
        EXPECT_EQ(LocaleDayName(2, false), "Mon");
        EXPECT_EQ(LocaleDayName(7, false), "Sat");
        // Month numbers outside 1 to 12 and day numbers outside 1 to 7 give an empty name.
        for (int bad : {0, 13, -1}) EXPECT_TRUE(LocaleMonthName(bad, false).isEmpty()) << bad;
        for (int bad : {0, 8}) EXPECT_TRUE(LocaleDayName(bad, true).isEmpty()) << bad;
    }
    {
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(LocaleMonthName(1, false), "Jan");
        EXPECT_EQ(LocaleDayName(7, true), "Saturday");
    }
    {
        LocaleScope french(QLocale(QLocale::French, QLocale::France));
        EXPECT_EQ(LocaleMonthName(1, true), "janvier");
        EXPECT_EQ(LocaleMonthName(2, false), QString::fromUtf8("févr."));
        EXPECT_EQ(LocaleDayName(1, true), "dimanche");
        EXPECT_EQ(LocaleDayName(7, true), "samedi");
    }
}

// C++ / and % round toward zero, these toward minus infinity: -1 / 7 is 0 in C++ but FloorDiv
// gives -1, and FloorMod(-1, 7) gives 6 where % gives -1.
TEST(Calendar, IntegerFloor) {
    EXPECT_EQ(FloorDiv(-1, 7), -1);
    EXPECT_EQ(FloorDiv(7, 7), 1);
    EXPECT_EQ(FloorMod(-1, 7), 6);
    EXPECT_EQ(FloorMod(-14, 7), 0);
}
