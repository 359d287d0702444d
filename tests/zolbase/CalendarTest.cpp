// Day counts and dates of the shared calendar.
#include "zolbase/Calendar.h"

#include <array>
#include <gtest/gtest.h>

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
        EXPECT_EQ((std::array<int, 3>{y, m, d}), (std::array<int, 3>{c.y, c.m, c.d})) << c.day;
        EXPECT_EQ(DayCountOfDate(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
    }
    // Every day of four centuries around day 0 goes there and back.
    for (long long day = -80000; day < 80000; ++day) {
        int y = 0, m = 0, d = 0;
        DateOfDayCount(day, y, m, d);
        ASSERT_EQ(DayCountOfDate(y, m, d), day);
    }
}

TEST(Calendar, EnglishNamesAndIntegerFloor) {
    EXPECT_EQ(EnglishMonthName(1, false), QLatin1StringView("Jan"));
    EXPECT_EQ(EnglishMonthName(9, true), QLatin1StringView("September"));
    EXPECT_TRUE(EnglishMonthName(13, false).isEmpty());
    EXPECT_EQ(EnglishDayName(1, true), QLatin1StringView("Sunday"));
    EXPECT_EQ(EnglishDayName(7, false), QLatin1StringView("Sat"));
    EXPECT_TRUE(EnglishDayName(0, false).isEmpty());
    EXPECT_EQ(FloorDiv(-1, 7), -1);
    EXPECT_EQ(FloorDiv(7, 7), 1);
    EXPECT_EQ(FloorMod(-1, 7), 6);
    EXPECT_EQ(FloorMod(-14, 7), 0);
}
