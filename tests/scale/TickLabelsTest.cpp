// Label texts: number formats, user texts, inscripts and the labels of linear and log ticks.
#include "scale/TickLabels.h"

#include <gtest/gtest.h>

// Negative decimals select the exponent form with two significant digits and a blank in place of a
// plus sign; a magnitude that needs a three-digit exponent prints eight stars, e.g. 1e150 and
// -2.5e-120.
TEST(FormatTickNumber, FixedAndExponentForms) {
    struct Case {
        int width, decimals;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {1, 2, 12.5, "12.50"},
        {1, 0, -3, "-3"},
        {1, 2, 0, "0.00"},
        {1, 2, -0.001, "0.00"}, // no "-0.00"
        {6, 1, 2.5, "   2.5"},
        {1, -1, 1500, " 1.5E+03"},
        {1, -1, 500000, " 5.0E+05"},
        {1, -1, -0.00002, "-2.0E-05"},
        {1, -1, 996000, " 1.0E+06"}, // two significant digits, carried into the exponent
        {1, -1, 0, " 0.0E+00"},
        {1, -1, 1e150, "********"},
        {1, -1, -2.5e-120, "********"},
        {1, 3, 1e40, "1.000E+40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTickNumber(c.width, c.decimals, c.value), QString::fromLatin1(c.expected))
            << c.decimals << " " << c.value;
}

// Items are split at '|' and counted from 1; an index past the end gives the last item, 0 gives
// the first, and a trailing '|' makes the last item empty.
TEST(UserTickItem, PicksTheNthItemOrTheLast) {
    struct Case {
        const char* text;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {"a|b|c", 1, "a"}, {"a|b|c", 2, "b"}, {"a|b|c", 3, "c"}, {"a|b|c", 4, "c"},
        {"a|b|", 3, ""},   {"a|b|", 7, ""},   {"", 1, ""},       {"single", 5, "single"},
        {"|x", 1, ""},     {"a|b|c", 0, "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserTickItem(QString::fromLatin1(c.text), c.n), QString::fromLatin1(c.expected))
            << c.text << " " << c.n;
}

// The first '&' takes the label and any later '&' stays; without '&' the inscript goes in front,
// and an empty label stays empty.
TEST(ApplyInscript, PutsTheInscriptRoundTheLabel) {
    struct Case {
        const char* label;
        const char* inscript;
        const char* expected;
    };
    const Case cases[] = {
        {"12", "$", "$12"}, {"12", "& V", "12 V"}, {"12", "(&)", "(12)"},
        {"12", "", "12"},   {"", "(&)", ""},       {"12", "a&b&c", "a12b&c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyInscript(QString::fromLatin1(c.label), QString::fromLatin1(c.inscript)),
                  QString::fromLatin1(c.expected));
}

TEST(LinearTickLabel, ZeroNoiseLongTextsUserTextAndInscript) {
    TScaleSettings s;
    s.RangeLow = -1;
    s.RangeHigh = 1;
    // A value within rounding noise of zero prints as zero without a minus sign.
    EXPECT_EQ(LinearTickLabel(s, -1e-16, 2, 1), "0.00");
    EXPECT_EQ(LinearTickLabel(s, -0.5, 2, 1), "-0.50");

    s.RangeLow = 0;
    s.RangeHigh = 2000000;
    // On a wide range a tiny value still counts as zero and is printed in fixed form, not as an
    // exponent.
    EXPECT_EQ(LinearTickLabel(s, 1e-9, -1, 1), "0.0"); // zero on a wide range
    EXPECT_EQ(LinearTickLabel(s, 0, 0, 1), "0");
    EXPECT_EQ(LinearTickLabel(s, 500000, -1, 2), " 5.0E+05");

    s.RangeLow = 0;
    s.RangeHigh = 1;
    // Twelve decimals give 14 characters here; with two integer digits only eleven decimals fit in
    // 14 characters.
    EXPECT_EQ(LinearTickLabel(s, 0.123456789, 12, 1), "0.123456789000"); // 14 characters
    EXPECT_EQ(LinearTickLabel(s, 12.123456789, 12, 1), "12.12345678900");

    s.ScaleInscript = "& V";
    EXPECT_EQ(LinearTickLabel(s, 0.5, 1, 1), "0.5 V");
    // A user text label takes the item chosen by the last argument and ignores the inscript.
    s.LabelType = ftUserText;
    s.UserTickText = "low|mid|high";
    EXPECT_EQ(LinearTickLabel(s, 0.5, 1, 2), "mid"); // the inscript does not apply
}

TEST(LogTickLabel, DecadesAndTrailingZeros) {
    TScaleSettings s;
    s.Logarithmic = true;
    s.DecPlaces = -3;
    // DecPlaces -3 labels a decade by its exponent, so 100 gives "2", and leaves a tick that is
    // not a decade blank.
    EXPECT_EQ(LogTickLabel(s, 100, 1, 100, -3, 1), "2");
    EXPECT_EQ(LogTickLabel(s, 0.1, 1, 0.1L, -3, 1), "-1");
    EXPECT_EQ(LogTickLabel(s, 200, 2, 100, -3, 2), "");
    // DecPlaces -2 drops trailing zeros of the fixed form, while a positive DecPlaces keeps them.
    s.DecPlaces = -2;
    EXPECT_EQ(LogTickLabel(s, 2.5, 5, 0.5L, 2, 1), "2.5");
    EXPECT_EQ(LogTickLabel(s, 3, 1, 3, 1, 1), "3");
    EXPECT_EQ(LogTickLabel(s, 5e6, 5, 1e6L, -1, 1), " 5.0E+06"); // exponent form keeps zeros
    s.DecPlaces = 2;
    EXPECT_EQ(LogTickLabel(s, 2.5, 5, 0.5L, 2, 1), "2.50");
    s.ScaleInscript = "$";
    EXPECT_EQ(LogTickLabel(s, 2.5, 5, 0.5L, 2, 1), "$2.50");
}
