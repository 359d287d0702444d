// Tick distance and label decimals of linear and logarithmic axes.
#include "scale/TickInterval.h"

#include <gtest/gtest.h>

TEST(TickInterval, ChoosesOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        int minTicks;
        double low, high;
        double first, distance;
        int minor;
    };
    const Case cases[] = {
        {3, 0, 100, 0, 20, 4},         // 33.3 per interval: mantissa 2
        {3, 0, 1, 0, 0.2, 4},          // negative exponent
        {3, 100, 0, 100, -20, 4},      // reversed: negative distance, first at the low end
        {3, 0, 2000000, 0, 500000, 5}, // mantissa 5
        {3, 2, 8, 2, 1, 5},            // exactly 3 x 2 is not taken (tolerance): mantissa 1
        {3, 0, 0.3, 0, 0.1, 5},        // a power of ten within rounding
        {3, -0.3, 0.3, -0.3, 0.1, 5},  // exactly 3 x 0.2 is not taken either
        {3, 6.001, 20, 6, 2, 4},       // low within a thousandth of a distance past 6
        {3, 6.003, 20, 8, 2, 4},       // further past it: the next multiple
        {10, 0, 100, 0, 10, 5},
        {2, -1, 1, -1, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minTicks << ": " << c.low << ".." << c.high);
        const TTickInterval r = TickInterval(c.minTicks, c.low, c.high);
        EXPECT_NEAR(double(r.Distance), c.distance, 1e-12 * std::abs(c.distance));
        EXPECT_NEAR(double(r.First), c.first, 1e-9);
        EXPECT_EQ(r.MinorIntervals, c.minor);
    }
}

TEST(TickInterval, EmptyRangeHasNoDistance) {
    const TTickInterval r = TickInterval(3, 5, 5);
    EXPECT_EQ(double(r.First), 5);
    EXPECT_EQ(double(r.Distance), 0);
    EXPECT_EQ(r.MinorIntervals, 1);
}

TEST(AutoDecimals, FollowsTheSpan) {
    struct Case {
        int decPlaces;
        double high, low;
        int expected;
    };
    const Case cases[] = {
        {5, 1, 0, 5},         {-1, 1, 0, -1},       {-2, 50, 0, 0},    {-2, 10, 0, 1},
        {-2, 1, 0, 2},        {-3, 0.1, 0, 3},      {-2, 0.001, 0, 5}, {-2, 0, 100, 0},
        {-2, 0, 2000000, -1}, {-2, 1, 1.00001, -1}, {-3, 1e6, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoDecimals(c.decPlaces, c.high, c.low), c.expected)
            << c.decPlaces << " " << c.low << ".." << c.high;
}

TEST(AutoDecimalsLog, FollowsTheLowerEnd) {
    struct Case {
        int decPlaces;
        double lo, hi;
        int expected;
    };
    const Case cases[] = {
        {-2, 1, 1000, 0},    {-2, 0.5, 50, 1}, {-2, 0.01, 100, 3}, {-2, 100, 0.01, 3},
        {-3, 0.01, 100, -3}, {4, 1, 10, 4},    {-2, 1, 1e7, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoDecimalsLog(c.decPlaces, c.lo, c.hi), c.expected)
            << c.decPlaces << " " << c.lo << ".." << c.hi;
}
