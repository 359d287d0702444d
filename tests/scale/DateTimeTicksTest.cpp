// The tick sequences of duration and calendar axes, as tables of tick values and texts.
#include "scale/DateTimeTicks.h"
#include "common/TestSupport.h"
#include "scale/DateTimeLabels.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// Test sink that keeps every tick and message in the order the tick function reports them, so each
// case can check values, texts and counts after the call returns.
struct Collector : TTickSink {
    std::vector<TTick> ticks;
    std::vector<TScaleMessage> messages;
    void Tick(const TTick& t) override { ticks.push_back(t); }
    void Message(TScaleMessage m) override { messages.push_back(m); }

    // Returns the values of the ticks whose Labelled flag equals the argument, in reported order;
    // Values(false) gives the short ticks and Values(true) the labelled ones.
    std::vector<double> Values(bool labelled) const {
        std::vector<double> v;
        for (const TTick& t : ticks)
            if (t.Labelled == labelled) v.push_back(t.Value);
        return v;
    }
    // Takes texts from labelled ticks only, so short ticks never take part in a label comparison.
    QStringList Labels() const {
        QStringList l;
        for (const TTick& t : ticks)
            if (t.Labelled) l << t.Label;
        return l;
    }
    // The date text of each labelled tick, index for index with Labels(); an empty entry means
    // that labelled tick carries no date.
    QStringList DateLabels() const {
        QStringList l;
        for (const TTick& t : ticks)
            if (t.Labelled) l << t.DateLabel;
        return l;
    }
    // Adds each Recorded flag as 0 or 1; for example, six short ticks per 1200-unit step over
    // 0..3600 give 19 recorded ticks on the default scale type.
    int Recorded() const {
        int n = 0;
        for (const TTick& t : ticks) n += t.Recorded;
        return n;
    }
};

// Builds tick settings with only the range, the minimum tick count, short ticks and the scale type
// set; every other field keeps its TScaleSettings default.
TScaleSettings Axis(double low, double high, int minTicks, bool shortTicks,
                    TScaleType type = sctXB) {
    TScaleSettings s;
    s.RangeLow = low;
    s.RangeHigh = high;
    s.MinTicks = minTicks;
    s.ShortTicks = shortTicks;
    s.ScaleType = type;
    return s;
}

// Computes each value from i rather than by repeated addition, so rounding does not build up along
// the sequence. Steps(0, 1200, 4) gives 0, 1200, 2400, 3600. A negative count is clamped for
// reserve and yields an empty vector.
std::vector<double> Steps(double from, double step, int count) {
    std::vector<double> v;
    v.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) v.push_back(from + i * step);
    return v;
}

// ASSERT_EQ returns from this helper on a size mismatch, before any element is indexed; each
// element check names the failing tick index.
void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected,
                  double tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "tick " << i;
}

// A date and time of day as a day count.
double At(int y, int m, int d, double hours = 0) {
    // Whole days from DayCountOfDate plus a fraction of a day, so At(2023, 7, 16, 12) lies half a
    // day after that midnight.
    return DayCountOfDate(y, m, d) + hours / 24;
}

// Date/time label settings, starting from the axis defaults.
struct Format {
    TTimeFormat time = tfHHMMSS;
    TYearLength year = ylYYYY;
    bool monthName = true;
    TDateOrder order = doDDMMYY;
    TDateForTime dateForTime = dtOnePerDay;

    // Pushes all five settings through the label object's setters; the tests default-construct a
    // TDTLabel and then apply one Format to it.
    void ApplyTo(TDTLabel& f) const {
        f.SetTimeFormat(time);
        f.SetYearLength(year);
        f.SetMonthName(monthName);
        f.SetDateOrder(order);
        f.SetDateForTime(dateForTime);
    }
};

} // namespace

TEST(DurationTicks, ClockStepsAndLabels) {
    // One row per axis: the expected labelled values and texts, the short tick values, and how
    // many ticks come back with Recorded set.
    struct Case {
        const char* name;
        TScaleSettings s;
        std::vector<double> labelled;
        QStringList labels;
        std::vector<double> minor;
        int recorded;
    };
    // Short tick positions include those of the labelled ticks here (0, 1200, 2400 and 3600 appear
    // in both lists), and a vertical scale records 19 short plus 4 labelled ticks, 23. Positive
    // labels start with a space in the sign position, which becomes '-' for negative durations.
    // The 95..165 row starts at 100, the first multiple of 20 at or above 95.
    const Case cases[] = {
        {"an hour in 20-minute steps",
         Axis(0, 3600, 3, false),
         Steps(0, 1200, 4),
         {" 00:00:00", " 00:20:00", " 00:40:00", " 01:00:00"},
         {},
         4},
        {"six short ticks per step, recorded instead of the labelled ones",
         Axis(0, 3600, 3, true),
         Steps(0, 1200, 4),
         {" 00:00:00", " 00:20:00", " 00:40:00", " 01:00:00"},
         Steps(0, 200, 19),
         19},
        {"vertical scales record the labelled ticks as well",
         Axis(0, 3600, 3, true, sctYL),
         Steps(0, 1200, 4),
         {" 00:00:00", " 00:20:00", " 00:40:00", " 01:00:00"},
         Steps(0, 200, 19),
         23},
        {"a second in 0.2 s steps, with milliseconds",
         Axis(0, 1, 3, false),
         Steps(0, 0.2, 6),
         {" 00:00:00.000", " 00:00:00.200", " 00:00:00.400", " 00:00:00.600", " 00:00:00.800",
          " 00:00:01.000"},
         {},
         6},
        {"steps of 10 s and more without milliseconds, starting at a multiple",
         Axis(95, 165, 3, false),
         Steps(100, 20, 4),
         {" 00:01:40", " 00:02:00", " 00:02:20", " 00:02:40"},
         {},
         4},
        {"a day in 6-hour steps with hourly short ticks",
         Axis(0, 86400, 4, true),
         Steps(0, 21600, 5),
         {" 00:00:00", " 06:00:00", " 12:00:00", " 18:00:00", " 24:00:00"},
         Steps(0, 3600, 25),
         25},
        {"a reversed axis runs down to its end",
         Axis(3600, 0, 3, false),
         Steps(3600, -1200, 4),
         {" 01:00:00", " 00:40:00", " 00:20:00", " 00:00:00"},
         {},
         4},
        {"negative durations up to zero",
         Axis(-3600, 0, 3, false),
         Steps(-3600, 1200, 4),
         {"-01:00:00", "-00:40:00", "-00:20:00", " 00:00:00"},
         {},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collector col;
        // DurationTicks returns whether it took the range; every row is inside the clock steps, so
        // a false result ends the case before the comparisons.
        ASSERT_TRUE(DurationTicks(c.s, col));
        ExpectValues(col.Values(true), c.labelled, 1e-9);
        EXPECT_EQ(col.Labels(), c.labels);
        ExpectValues(col.Values(false), c.minor, 1e-9);
        EXPECT_EQ(col.Recorded(), c.recorded);
        for (const TTick& t : col.ticks) {
            // Labelled ticks are 7 pixels long on a horizontal scale and 6 on a vertical one;
            // short ticks are 4 either way, and every duration tick has EventAfterLabel set.
            EXPECT_EQ(t.Length, t.Labelled ? (c.s.Horizontal() ? 7 : 6) : 4);
            EXPECT_TRUE(t.EventAfterLabel);
        }
    }
}

TEST(DurationTicks, RangesOutsideTheClockStepsAreLeftToNumbers) {
    // With MinTicks 3 the wanted interval is the range divided by 3, as the boundary rows show:
    // three days gives exactly one day per interval and is refused, while one second less is
    // accepted; 0.002 s gives about 0.00067 s, below a millisecond.
    struct Case {
        double low, high;
    };
    // At least a day, or less than a millisecond, per wanted interval; no usable range at all.
    const Case cases[] = {{0, 1000000}, {0, 3 * 86400.0}, {0, 0.002},
                          {5, 5},       {0, NAN},         {-INFINITY, 0}};
    for (const Case& c : cases) {
        Collector col;
        EXPECT_FALSE(DurationTicks(Axis(c.low, c.high, 3, true), col)) << c.low << " " << c.high;
        // A refused range reports no ticks at all.
        EXPECT_TRUE(col.ticks.empty());
    }
    Collector col; // just below a day per interval still takes 12-hour steps
    EXPECT_TRUE(DurationTicks(Axis(0, 3 * 86400.0 - 1, 3, false), col));
}

TEST(DateTimeTicks, UnitsStepsAndLabels) {
    // Month axes label the month an axis starts on only when short ticks are on; without them the
    // first label moves one step on (1 January gives April, 1 March gives May). Day and year axes
    // that start on a step date label it at once (1 January 2024, 1 January 1990).
    struct Case {
        const char* name;
        TScaleSettings s;
        // Label settings for the row; {} keeps the defaults: day-month-year order, month names,
        // four-digit years and one date per day.
        Format f;
        std::vector<double> labelled;
        QStringList labels;
        // With one date per day, time rows give the date to the first labelled tick and to each
        // tick at midnight, as 16, 17, 18 and 19 July in the three-day row.
        QStringList dates; // date labels of the labelled ticks
        // In these rows short ticks never repeat a labelled position: the 2-hour ticks skip 12:00,
        // which the 6-hour ticks label.
        std::vector<double> minor;
    };
    // Midnight that begins 16 July 2023; the time rows add fractions of a day to it.
    const double jul16 = At(2023, 7, 16);
    // One hundredth of a second as a fraction of a day: 86400 seconds times 100.
    const double hundredth = 1.0 / 8640000;
    Format ampm;
    // The 12-hour clock writes hours without a leading zero and adds am or pm, so 13:00 becomes
    // "1:00pm" and noon "12:00pm".
    ampm.time = tfAMPM;
    Format yy;
    // Two-digit years print the last two digits, so 2000 becomes "00".
    yy.year = ylYY;
    Format noYear;
    // Without a year the month label keeps its trailing separator, as "07-Jan-".
    noYear.year = ylNone;
    Format numbers;
    numbers.monthName = false;
    numbers.order = doYYMMDD;
    // Day steps are counted from 1 January: 7, 10 and 13 January are 1 + 3k, while the 4th and
    // 16th fall outside the 5..15 range. Daily short ticks include the range ends, 5 and 15
    // January.
    const Case cases[] = {
        {"ten days in 3-day steps counted from 1 January",
         Axis(At(2024, 1, 5), At(2024, 1, 15), 3, false),
         {},
         {At(2024, 1, 7), At(2024, 1, 10), At(2024, 1, 13)},
         {"07-Jan-2024", "10-Jan-2024", "13-Jan-2024"},
         {"", "", ""},
         {}},
        {"short ticks on every day",
         Axis(At(2024, 1, 5), At(2024, 1, 15), 3, true),
         {},
         {At(2024, 1, 7), At(2024, 1, 10), At(2024, 1, 13)},
         {"07-Jan-2024", "10-Jan-2024", "13-Jan-2024"},
         {"", "", ""},
         {At(2024, 1, 5), At(2024, 1, 6), At(2024, 1, 8), At(2024, 1, 9), At(2024, 1, 11),
          At(2024, 1, 12), At(2024, 1, 14), At(2024, 1, 15)}},
        {"two-week steps with weekly short ticks, year first, month numbers",
         Axis(At(2024, 1, 1), At(2024, 3, 1), 3, true),
         numbers,
         {At(2024, 1, 1), At(2024, 1, 15), At(2024, 1, 29), At(2024, 2, 12), At(2024, 2, 26)},
         {"2024-01-01", "2024-01-15", "2024-01-29", "2024-02-12", "2024-02-26"},
         {"", "", "", "", ""},
         {At(2024, 1, 8), At(2024, 1, 22), At(2024, 2, 5), At(2024, 2, 19)}},
        {"a day tick without a year keeps its separator",
         Axis(At(2024, 1, 5), At(2024, 1, 15), 3, false),
         noYear,
         {At(2024, 1, 7), At(2024, 1, 10), At(2024, 1, 13)},
         {"07-Jan-", "10-Jan-", "13-Jan-"},
         {"", "", ""},
         {}},
        {"quarters from the first month at or after the start",
         Axis(At(2023, 1, 15), At(2023, 11, 11), 3, false),
         {},
         {At(2023, 4, 1), At(2023, 7, 1), At(2023, 10, 1)},
         {"Apr-2023", "Jul-2023", "Oct-2023"},
         {"", "", ""},
         {}},
        {"an axis starting on a labelled month moves on to the next one first",
         Axis(At(2023, 1, 1), At(2023, 10, 28), 3, false),
         yy,
         {At(2023, 4, 1), At(2023, 7, 1), At(2023, 10, 1)},
         {"Apr-23", "Jul-23", "Oct-23"},
         {"", "", ""},
         {}},
        {"two-month steps starting on the first of March label May first",
         Axis(At(2023, 3, 1), At(2023, 11, 20), 4, false),
         yy,
         {At(2023, 5, 1), At(2023, 7, 1), At(2023, 9, 1), At(2023, 11, 1)},
         {"May-23", "Jul-23", "Sep-23", "Nov-23"},
         {"", "", "", ""},
         {}},
        {"with short ticks the month the axis starts on is ticked",
         Axis(At(2023, 1, 1), At(2023, 10, 28), 3, true),
         yy,
         {At(2023, 1, 1), At(2023, 4, 1), At(2023, 7, 1), At(2023, 10, 1)},
         {"Jan-23", "Apr-23", "Jul-23", "Oct-23"},
         {"", "", "", ""},
         {At(2023, 2, 1), At(2023, 3, 1), At(2023, 5, 1), At(2023, 6, 1), At(2023, 8, 1),
          At(2023, 9, 1)}},
        {"monthly short ticks between the quarters, across the new year",
         Axis(At(2023, 9, 15), At(2024, 7, 11), 3, true),
         noYear,
         {At(2023, 10, 1), At(2024, 1, 1), At(2024, 4, 1), At(2024, 7, 1)},
         {"Oct-", "Jan-", "Apr-", "Jul-"},
         {"", "", "", ""},
         {At(2023, 11, 1), At(2023, 12, 1), At(2024, 2, 1), At(2024, 3, 1), At(2024, 5, 1),
          At(2024, 6, 1)}},
        {"forty years in decades with short ticks every five years",
         Axis(At(1983, 6, 1), At(2023, 6, 1), 3, true),
         {},
         {At(1990, 1, 1), At(2000, 1, 1), At(2010, 1, 1), At(2020, 1, 1)},
         {"1990", "2000", "2010", "2020"},
         {"", "", "", ""},
         {At(1985, 1, 1), At(1995, 1, 1), At(2005, 1, 1), At(2015, 1, 1)}},
        {"two-digit years; the year the axis starts on 1 January is ticked",
         Axis(At(1990, 1, 1), At(2030, 1, 1), 3, false),
         yy,
         {At(1990, 1, 1), At(2000, 1, 1), At(2010, 1, 1), At(2020, 1, 1), At(2030, 1, 1)},
         {"90", "00", "10", "20", "30"},
         {"", "", "", "", ""},
         {}},
        {"early years lose their leading zeros",
         Axis(At(2, 3, 1), At(62, 1, 1), 3, false),
         {},
         {At(10, 1, 1), At(20, 1, 1), At(30, 1, 1), At(40, 1, 1), At(50, 1, 1), At(60, 1, 1)},
         {"10", "20", "30", "40", "50", "60"},
         {"", "", "", "", "", ""},
         {}},
        {"year ticks reaching 9999 stop at its last day",
         Axis(At(9980, 1, 1), At(9980, 1, 1) + 40 * 365.25, 3, true),
         {},
         {At(9980, 1, 1), At(9990, 1, 1)},
         {"9980", "9990"},
         {"", ""},
         {At(9985, 1, 1), At(9995, 1, 1), LastCalendarDay}},
        {"three days of 6-hour ticks: the date with the first tick of each day",
         Axis(jul16, jul16 + 3, 10, false),
         {},
         Steps(jul16, 0.25, 13),
         {"00:00", "06:00", "12:00", "18:00", "00:00", "06:00", "12:00", "18:00", "00:00", "06:00",
          "12:00", "18:00", "00:00"},
         {"16-Jul-2023", "", "", "", "17-Jul-2023", "", "", "", "18-Jul-2023", "", "", "",
          "19-Jul-2023"},
         {}},
        {"2-hour short ticks between 6-hour ticks",
         Axis(jul16 + 0.1, jul16 + 1, 3, true),
         {},
         {jul16 + 0.25, jul16 + 0.5, jul16 + 0.75, jul16 + 1},
         {"06:00", "12:00", "18:00", "00:00"},
         {"16-Jul-2023", "", "", "17-Jul-2023"},
         {jul16 + 4 / 24.0, jul16 + 8 / 24.0, jul16 + 10 / 24.0, jul16 + 14 / 24.0,
          jul16 + 16 / 24.0, jul16 + 20 / 24.0, jul16 + 22 / 24.0}},
        {"an hour in 20-minute steps on a 12-hour clock",
         Axis(jul16 + 0.5, jul16 + 0.5 + 1 / 24.0, 3, false),
         ampm,
         Steps(jul16 + 0.5, 20 / 1440.0, 4),
         {"12:00pm", "12:20pm", "12:40pm", "1:00pm"},
         {"16-Jul-2023", "", "", ""},
         {}},
        {"minute ticks start at the first multiple after the start",
         Axis(jul16 + 7 / 1440.0, jul16 + 67 / 1440.0, 3, false),
         {},
         Steps(jul16 + 20 / 1440.0, 20 / 1440.0, 3),
         {"00:20", "00:40", "01:00"},
         {"16-Jul-2023", "", ""},
         {}},
        {"a minute in 20-second steps",
         Axis(jul16 + 0.5, jul16 + 0.5 + 60 / 86400.0, 3, true),
         {},
         Steps(jul16 + 0.5, 20 / 86400.0, 4),
         {"12:00:00", "12:00:20", "12:00:40", "12:01:00"},
         {"16-Jul-2023", "", "", ""},
         {jul16 + 0.5 + 5 / 86400.0, jul16 + 0.5 + 10 / 86400.0, jul16 + 0.5 + 15 / 86400.0,
          jul16 + 0.5 + 25 / 86400.0, jul16 + 0.5 + 30 / 86400.0, jul16 + 0.5 + 35 / 86400.0,
          jul16 + 0.5 + 45 / 86400.0, jul16 + 0.5 + 50 / 86400.0, jul16 + 0.5 + 55 / 86400.0}},
        {"two seconds on a vertical scale in hundredths",
         Axis(jul16 + 0.5, jul16 + 0.5 + 2 / 86400.0, 3, false, sctYL),
         {},
         Steps(jul16 + 0.5, 50 * hundredth, 5),
         {"12:00:00.00", "12:00:00.50", "12:00:01.00", "12:00:01.50", "12:00:02.00"},
         {"16-Jul-2023", "", "", "", ""},
         {}},
        {"a whole day before day 0 starts with its own midnight",
         Axis(-3, -2, 4, false),
         {},
         Steps(-3, 0.25, 5),
         {"00:00", "06:00", "12:00", "18:00", "00:00"},
         {"27-Dec-1899", "", "", "", "28-Dec-1899"},
         {}},
        {"a start at 08:00 is ticked despite binary rounding",
         Axis(jul16 + 8 / 24.0, jul16 + 20 / 24.0, 5, false),
         {},
         Steps(jul16 + 8 / 24.0, 2 / 24.0, 7),
         {"08:00", "10:00", "12:00", "14:00", "16:00", "18:00", "20:00"},
         {"16-Jul-2023", "", "", "", "", "", ""},
         {}},
    };
    // Further rows: years below 1000 print without leading zeros; year ticks are cut at
    // LastCalendarDay, which then takes a short tick of its own; day -3 is 27 December 1899, so
    // day 0 is 30 December 1899.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDTLabel f;
        // A default label object with the row's Format applied to it.
        c.f.ApplyTo(f);
        Collector col;
        // DateTimeTicks returns nothing that is checked here; a refused axis shows up only through
        // Message, so an empty message list means the row was accepted.
        DateTimeTicks(c.s, f, col);
        EXPECT_TRUE(col.messages.empty());
        ExpectValues(col.Values(true), c.labelled, 1e-9);
        EXPECT_EQ(col.Labels(), c.labels);
        EXPECT_EQ(col.DateLabels(), c.dates);
        ExpectValues(col.Values(false), c.minor, 1e-9);
        // Every calendar tick is recorded once; labelled ticks are long, the others short.
        EXPECT_EQ(col.Recorded(), int(col.ticks.size()));
        for (const TTick& t : col.ticks)
            EXPECT_EQ(t.Length, t.Labelled ? (c.s.Horizontal() ? 7 : 6) : 4);
    }
}

TEST(DateTimeTicks, DateForTimeChoosesWhichTimeLabelsCarryADate) {
    // Three days of 6-hour ticks from 12:00 on 16 July 2023.
    const double low = At(2023, 7, 16, 12);
    // From 12:00 on 16 July in 6-hour steps, index 2 is midnight of the 17th, 6 of the 18th and 10
    // of the 19th; index 12 is noon on the 19th.
    struct Case {
        TDateForTime mode;
        std::vector<int> withDate; // indices of the labelled ticks that carry a date
    };
    const Case cases[] = {
        {dtNone, {}},
        {dtOnePerChart, {0}},
        {dtOnePerDay, {0, 2, 6, 10}},
        {dtAllTicks, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        TDTLabel f;
        f.SetDateForTime(c.mode);
        Collector col;
        // Three days with MinTicks 10 give 6-hour steps, 13 labelled ticks from both ends
        // inclusive.
        DateTimeTicks(Axis(low, low + 3, 10, false), f, col);
        const QStringList dates = col.DateLabels();
        ASSERT_EQ(dates.size(), 13);
        std::vector<int> withDate;
        for (int i = 0; i < dates.size(); ++i)
            if (!dates[i].isEmpty()) withDate.push_back(i);
        EXPECT_EQ(withDate, c.withDate);
        // With a date on every tick, each tick takes its own day: 18:00 (index 1) still belongs to
        // 16 July, midnight (index 2) to 17 July.
        if (c.mode == dtAllTicks) {
            EXPECT_EQ(dates[1], "16-Jul-2023");
            EXPECT_EQ(dates[2], "17-Jul-2023");
        }
    }
}

TEST(DateTimeTicks, MessagesInPlaceOfTicks) {
    const double noon = At(2023, 7, 16, 12);
    struct Case {
        const char* name;
        TScaleSettings s;
        TScaleMessage message;
    };
    // Unlike duration axes, calendar axes refuse a reversed range. Two seconds fail on a
    // horizontal scale but work on a vertical one in hundredths, while a hundredth of a second
    // fails even there; an empty range counts as too short, not as invalid.
    const Case cases[] = {
        {"reversed range", Axis(noon + 1, noon, 3, true), smInvalidDateTimeScale},
        {"before the year 1", Axis(FirstCalendarDay - 1, 0, 3, true), smInvalidDateTimeScale},
        {"beyond day 3000000", Axis(2900000, 3000001, 3, true), smInvalidDateTimeScale},
        {"no number", Axis(NAN, 1, 3, true), smInvalidDateTimeScale},
        {"two seconds on a horizontal scale", Axis(noon, noon + 2 / 86400.0, 3, true),
         smDateTimeBelowOneSecond},
        {"an empty range", Axis(noon, noon, 3, true), smDateTimeBelowOneSecond},
        {"a hundredth of a second on a vertical scale",
         Axis(noon, noon + 0.01 / 86400, 3, true, sctYR), smDateTimeBelowOneSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collector col;
        DateTimeTicks(c.s, TDTLabel(), col);
        EXPECT_TRUE(col.ticks.empty());
        // A refused call reports exactly one message and no ticks.
        ASSERT_EQ(col.messages.size(), 1u);
        EXPECT_EQ(col.messages[0], c.message);
    }
    // The widest valid range is ticked in steps of 2000 years, ending on the calendar's last day.
    Collector col;
    // From FirstCalendarDay to 3000000 the steps are 2000 years, and the last label reads "9999"
    // rather than a year past the calendar.
    DateTimeTicks(Axis(FirstCalendarDay, 3000000, 3, false), TDTLabel(), col);
    EXPECT_TRUE(col.messages.empty());
    EXPECT_EQ(col.Labels(), QStringList({"2000", "4000", "6000", "8000", "9999"}));
    EXPECT_EQ(col.ticks.back().Value, LastCalendarDay);
}
