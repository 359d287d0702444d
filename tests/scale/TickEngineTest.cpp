// The tick sequences of numeric axes, as tables of values, lengths and texts.
#include "scale/TickEngine.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Records the ticks in the order the engine hands them over, so tests can check both the sequence
// and the flags. The helpers below only filter that record.
struct Collector : TTickSink {
    std::vector<TTick> ticks;
    void Tick(const TTick& t) override { ticks.push_back(t); }

    std::vector<double> Values(bool labelledOnly = false) const {
        std::vector<double> v;
        for (const TTick& t : ticks)
            if (!labelledOnly || t.Labelled) v.push_back(t.Value);
        return v;
    }
    QStringList Labels() const {
        QStringList l;
        for (const TTick& t : ticks)
            if (t.Labelled) l << t.Label;
        return l;
    }
    // Values of the ticks flagged Recorded, in the order they were received.
    std::vector<double> Recorded() const {
        std::vector<double> v;
        for (const TTick& t : ticks)
            if (t.Recorded) v.push_back(t.Value);
        return v;
    }
    std::vector<int> Lengths() const {
        std::vector<int> v;
        for (const TTick& t : ticks) v.push_back(t.Length);
        return v;
    }
};

// The default MinTicks of 3 gives a labelled distance of 20 on 0..100. A value of 4 switches log
// axes to labels at 1, 2 and 5.
TScaleSettings Axis(double low, double high, int minTicks = 3, TScaleType type = sctXB) {
    TScaleSettings s;
    s.RangeLow = low;
    s.RangeHigh = high;
    s.MinTicks = minTicks;
    s.ScaleType = type;
    return s;
}

// Builds from, from + step, and so on. A negative count gives an empty vector rather than a huge
// reserve.
std::vector<double> Steps(double from, double step, int count) {
    std::vector<double> v;
    v.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) v.push_back(from + i * step);
    return v;
}

// The tolerance grows with magnitude, 1e-9 times (1 + |expected|), so 500000 allows about 5e-4.
// ASSERT_EQ returns only from this helper, so the calling test goes on after a size mismatch.
void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9 * (1 + std::abs(expected[i]))) << "tick " << i;
}

} // namespace

TEST(LinearTicks, LabelledTicksAndTexts) {
    struct Case {
        const char* name;
        TScaleSettings s;
        std::vector<double> values;
        QStringList labels;
    };
    // On 0..1 the labels get two decimals. At 2000000 they switch to exponent form with a leading
    // space, while zero stays 0.0.
    TScaleSettings unit = Axis(0, 1);
    TScaleSettings wide = Axis(0, 2000000);
    TScaleSettings user = Axis(0, 80);
    user.LabelType = ftUserText;
    // The texts are split on the bar and used in tick order, and ticks past the last text repeat
    // it, so 60 and 80 both read high.
    user.UserTickText = "low|mid|high";
    TScaleSettings inscript = Axis(0, 100);
    // The & is replaced by each label's number.
    inscript.ScaleInscript = "(&)";
    TScaleSettings symmetric = Axis(-1, 1);
    TScaleSettings fixed = Axis(0, 100);
    fixed.DecPlaces = 1;
    // The last case expects labels at 0 and 100, even though 0 lies just below the low end 0.0004.
    const Case cases[] = {
        {"0..100", Axis(0, 100), Steps(0, 20, 6), {"0", "20", "40", "60", "80", "100"}},
        {"0..1", unit, Steps(0, 0.2, 6), {"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"}},
        {"reversed", Axis(100, 0), Steps(100, -20, 6), {"100", "80", "60", "40", "20", "0"}},
        {"2000000",
         wide,
         Steps(0, 500000, 5),
         {"0.0", " 5.0E+05", " 1.0E+06", " 1.5E+06", " 2.0E+06"}},
        {"user texts", user, Steps(0, 20, 5), {"low", "mid", "high", "high", "high"}},
        {"inscript", inscript, Steps(0, 20, 6), {"(0)", "(20)", "(40)", "(60)", "(80)", "(100)"}},
        {"-1..1", symmetric, Steps(-1, 0.5, 5), {"-1.00", "-0.50", "0.00", "0.50", "1.00"}},
        {"fixed decimals",
         fixed,
         Steps(0, 20, 6),
         {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"}},
        {"not quite a multiple",
         Axis(0.0004, 100.09),
         Steps(0, 20, 6),
         {"0", "20", "40", "60", "80", "100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collector col;
        LinearTicks(c.s, col);
        ExpectValues(col.Values(true), c.values);
        EXPECT_EQ(col.Labels(), c.labels);
    }
}

TEST(LinearTicks, MinorTicksEveryFifthOfTheDistanceFromTheLowEnd) {
    Collector col;
    // With MinTicks 3 on 0..100 the labelled distance is 20 and the minor step is 5.
    LinearTicks(Axis(0, 100), col);
    // 21 minor ticks (0, 5, ..., 100), then the 6 labelled ones.
    ASSERT_EQ(col.ticks.size(), 27u);
    const std::vector<double> all = col.Values();
    const std::vector<double> minor(all.begin(), all.begin() + 21);
    ExpectValues(minor, Steps(0, 5, 21));
    for (int i = 0; i < 21; ++i) EXPECT_EQ(col.ticks[i].Length, MinorTickLength);
    for (int i = 21; i < 27; ++i) EXPECT_EQ(col.ticks[i].Length, MajorTickLengthHoriz);

    // The low end has no tolerance: a range starting just past a minor tick leaves it out,
    // while the high end accepts a thousandth of a minor interval.
    Collector shifted;
    // A minor interval of 5 puts the high tolerance at 0.005, so 100 is kept against 100.004. The
    // low end of 0.000001 drops 0, so the first tick is 5.
    LinearTicks(Axis(0.000001, 100.004), shifted);
    EXPECT_NEAR(shifted.ticks.front().Value, 5, 1e-12);
    std::vector<double> minors;
    for (const TTick& t : shifted.ticks)
        if (!t.Labelled) minors.push_back(t.Value);
    EXPECT_NEAR(minors.back(), 100, 1e-12);
}

// With short ticks, horizontal axes record only the 21 minor ticks and vertical axes record all
// 27. Without short ticks only the 6 labelled ticks are recorded. Labelled ticks are 7 pixels long
// horizontally and 6 vertically, and only horizontal ones fire their event after the label.
TEST(LinearTicks, RecordingLengthsAndEventOrderDependOnOrientation) {
    struct Case {
        TScaleType type;
        bool shortTicks;
        size_t recorded;
        int majorLength;
        bool eventAfterLabel;
    };
    const Case cases[] = {
        {sctXB, true, 21, 7, true},
        {sctXT, false, 6, 7, true},
        {sctYL, true, 27, 6, false},
        {sctYR, false, 6, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type) * 10 + c.shortTicks);
        TScaleSettings s = Axis(0, 100, 3, c.type);
        s.ShortTicks = c.shortTicks;
        Collector col;
        LinearTicks(s, col);
        EXPECT_EQ(col.Recorded().size(), c.recorded);
        EXPECT_EQ(col.ticks.back().Length, c.majorLength);
        EXPECT_EQ(col.ticks.back().EventAfterLabel, c.eventAfterLabel);
    }
}

TEST(LinearTicks, NoFiguresMeansNoLabels) {
    TScaleSettings s = Axis(0, 100);
    s.LabelType = ftNoFigs;
    s.ShortTicks = false;
    Collector col;
    LinearTicks(s, col);
    // Without short ticks only the 6 labelled positions are handed over: still ticks, but with no
    // text.
    EXPECT_EQ(col.ticks.size(), 6u);
    EXPECT_TRUE(col.Labels().isEmpty());
}

// An empty, infinite or NaN range produces no ticks at all.
TEST(LinearTicks, DegenerateRangesDrawNothing) {
    for (const auto& [low, high] :
         {std::pair{5.0, 5.0}, std::pair{0.0, qInf()}, std::pair{qQNaN(), 1.0}}) {
        Collector col;
        LinearTicks(Axis(low, high), col);
        EXPECT_TRUE(col.ticks.empty()) << low << ".." << high;
    }
}

TEST(LogTicks, DecadesSparseAndDense) {
    struct Case {
        const char* name;
        TScaleSettings s;
        std::vector<double> labelled;
        QStringList labels;
        std::vector<int> lengths;
    };
    // MinTicks 3 labels only the decades. MinTicks 4 also labels 2 and 5 of each decade and adds
    // short ticks at the other digits.
    TScaleSettings sparse = Axis(1, 1000, 3);
    sparse.Logarithmic = true;
    TScaleSettings dense = Axis(1, 1000, 4);
    dense.Logarithmic = true;
    TScaleSettings exponents = Axis(0.01, 100, 3);
    exponents.Logarithmic = true;
    // A DecPlaces of -3 turns each label into its decade exponent, so 0.01 reads -2.
    exponents.DecPlaces = -3;
    TScaleSettings reversed = Axis(1000, 1, 3);
    reversed.Logarithmic = true;
    TScaleSettings fraction = Axis(0.5, 50, 3);
    fraction.Logarithmic = true;
    TScaleSettings decadesVert = Axis(0.01, 100, 3, sctYL);
    decadesVert.Logarithmic = true;
    decadesVert.DecPlaces = -3;
    decadesVert.ShortTicks = false;
    // Lengths for the digits 1 to 9 of a decade: long at 1, 2 and 5, short elsewhere. The final
    // push adds the long tick at 1000.
    const std::vector<int> denseDecade = {7, 7, 4, 4, 7, 4, 4, 4, 4};
    std::vector<int> denseLengths;
    for (int d = 0; d < 3; ++d)
        denseLengths.insert(denseLengths.end(), denseDecade.begin(), denseDecade.end());
    denseLengths.push_back(7);
    // The reversed log range still hands over ticks from the low value to the high one. In 0.5..50
    // the lengths run 0.5 long, 0.6 to 0.9 short, then in each decade 1, 2 and 5 long with 3, 4
    // and 6 to 9 short, ending at 50.
    const Case cases[] = {
        {"1..1000 sparse", sparse, {1, 10, 100, 1000}, {"1", "10", "100", "1000"}, {7, 7, 7, 7}},
        {"1..1000 dense",
         dense,
         {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000},
         {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"},
         denseLengths},
        {"decade exponents",
         exponents,
         {0.01, 0.1, 1, 10, 100},
         {"-2", "-1", "0", "1", "2"},
         {7, 7, 7, 7, 7}},
        {"reversed", reversed, {1, 10, 100, 1000}, {"1", "10", "100", "1000"}, {7, 7, 7, 7}},
        {"below 1, dense",
         fraction,
         {0.5, 1, 2, 5, 10, 20, 50},
         {"0.5", "1", "2", "5", "10", "20", "50"}, // trailing zeros of 1.0 ... 50.0 removed
         {7, 4, 4, 4, 4, 7, 7, 4, 4, 7, 4, 4, 4, 4, 7, 7, 4, 4, 7}},
        {"vertical",
         decadesVert,
         {0.01, 0.1, 1, 10, 100},
         {"-2", "-1", "0", "1", "2"},
         {6, 6, 6, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collector col;
        LogTicks(c.s, col);
        ExpectValues(col.Values(true), c.labelled);
        EXPECT_EQ(col.Labels(), c.labels);
        EXPECT_EQ(col.Lengths(), c.lengths);
    }
}

TEST(LogTicks, DenseDecadeLabelsWithDecadeExponentsLeaveTwoAndFiveBlank) {
    TScaleSettings s = Axis(1, 100, 4);
    s.Logarithmic = true;
    s.DecPlaces = -3;
    Collector col;
    LogTicks(s, col);
    // With exponent labels the dense ticks at 2 and 5 keep their place in the label list but have
    // empty text.
    EXPECT_EQ(col.Labels(), QStringList({"0", "", "", "1", "", "", "2"}));
}

TEST(LogTicks, UnlabelledTicksByOrientationAndShortTicks) {
    struct Case {
        TScaleType type;
        bool shortTicks;
        size_t visited; // ticks handed over (each fires the event)
        size_t recorded;
        int unlabelledLength;
    };
    // 1..100 dense: per decade 3 labelled and 6 unlabelled ticks, plus 100.
    const Case cases[] = {
        {sctXB, true, 19, 19, 4}, // drawn short and recorded
        {sctXT, false, 19, 7, 0}, // only reported through the event
        {sctYL, true, 19, 19, 6}, // as long as labelled ticks
        {sctYR, false, 7, 7, -1}, // not visited at all
    };
    // Only the right vertical axis without short ticks skips the unlabelled ticks entirely, which
    // leaves 7 visits.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type) * 10 + c.shortTicks);
        TScaleSettings s = Axis(1, 100, 4, c.type);
        s.Logarithmic = true;
        s.ShortTicks = c.shortTicks;
        Collector col;
        LogTicks(s, col);
        EXPECT_EQ(col.ticks.size(), c.visited);
        EXPECT_EQ(col.Recorded().size(), c.recorded);
        for (const TTick& t : col.ticks) {
            // In these cases log ticks, unlike linear ones, report before their label.
            EXPECT_FALSE(t.EventAfterLabel);
            if (!t.Labelled && c.unlabelledLength >= 0) {
                EXPECT_EQ(t.Length, c.unlabelledLength);
            }
        }
        // Ticks arrive in ascending value order: the third one is 3 when unlabelled ticks are
        // visited, and 5 when only 1, 2, 5 and so on come through.
        EXPECT_NEAR(col.ticks[2].Value, c.visited == 7 ? 5 : 3, 1e-12);
    }
}

TEST(LogTicks, LessThanADecadeUsesTheLinearChoice) {
    // 2..8 spans less than a decade, so ticks fall every 1 with one decimal.
    TScaleSettings s = Axis(2, 8);
    s.Logarithmic = true;
    s.ShortTicks = false;
    Collector col;
    LogTicks(s, col);
    ExpectValues(col.Values(), Steps(2, 1, 7));
    EXPECT_EQ(col.Labels(), QStringList({"2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0"}));
}

TEST(LogTicks, EndsThatAreNotPositiveDrawNothing) {
    for (const auto& [low, high] :
         {std::pair{0.0, 100.0}, std::pair{-5.0, 100.0}, std::pair{1.0, qInf()}}) {
        TScaleSettings s = Axis(low, high);
        s.Logarithmic = true;
        Collector col;
        LogTicks(s, col);
        EXPECT_TRUE(col.ticks.empty()) << low << ".." << high;
    }
}

TEST(LogTicks, HugeRangesStayBounded) {
    TScaleSettings s = Axis(1e-300, 1e300, 10);
    s.Logarithmic = true;
    Collector col;
    LogTicks(s, col);
    // 601 is one tick for each power of ten from -300 to 300, so no ticks appear between decades.
    EXPECT_EQ(col.ticks.size(), 601u); // one labelled tick per decade
    EXPECT_EQ(col.Labels().front(), "********");
}
