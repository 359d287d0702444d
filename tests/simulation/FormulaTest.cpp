// Typed formulas: the documented functions and constants against the same computation in C++,
// the place and reason of every kind of mistake, and the search for the first unusable value.
#include "simulation/Formula.h"
#include "simulation/Signals.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

double Eval(const QString& text, double t) {
    TFormula f;
    const auto error = f.Compile(text);
    EXPECT_FALSE(error) << text.toStdString() << ": " << FormulaErrorText(*error).toStdString();
    return f.Value(t);
}

} // namespace

TEST(Formula, ValuesOfTheDocumentedFunctionsAndConstants) {
    struct Case {
        const char* text;
        double t, expected;
    };
    const Case cases[] = {
        {"3*sin(2*pi*0.006*t)+0.5", 37.5, 3 * std::sin(2 * kPi * 0.006 * 37.5) + 0.5},
        {"2^3^2", 0, 512}, // right-associative power
        {"-t^2", 3, -9},
        {"2*-t", 3, -6},
        {"1e3 + e", 0, 1000 + std::numbers::e},
        {"ln(e) + log(e) + log10(1000)", 0, 5},
        {"sqrt(16) + abs(-3) + sign(-2) + sign(0)", 0, 6},
        {"rint(2.5) + rint(3.5) + rint(-1.5)", 0, 4}, // ties to even
        {"min(3, t, 2) + max(1, 5, t)", 7, 2 + 7},
        {"tan(1) + asin(0.5) + acos(0.5) + atan(2)", 0,
         std::tan(1.0) + std::asin(0.5) + std::acos(0.5) + std::atan(2.0)},
        {"sinh(1) + cosh(1) + tanh(1) + exp(2)", 0,
         std::sinh(1.0) + std::cosh(1.0) + std::tanh(1.0) + std::exp(2.0)},
        {"cos(pi)", 0, -1},
        {"t >= 500 ? 1 : 0", 500, 1},
        {"t >= 500 ? 1 : 0", 499.9, 0},
        // The periodic helpers: period 2 pi and peak 1 like sin.
        {"square(0.1) - square(pi + 0.1) + square(2*pi + 0.1)", 0, 3},
        {"tri(pi/2) + tri(3*pi/2) + tri(pi/4)", 0, 0.5},
        {"tri(-pi/2)", 0, -1},
        {"saw(0) + saw(pi/2) + saw(-pi/2)", 0, 0},
        {"saw(pi/2)", 0, 0.5},
        {"saw(pi)", 0, -1},
        {"\tt\n*\r2 ", 4, 8}, // line breaks and tabs are spaces
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Eval(QString::fromLatin1(c.text), c.t), c.expected, 1e-12) << c.text;
    // Helpers of a value that is not finite give no value either.
    EXPECT_TRUE(std::isnan(Eval(QStringLiteral("square(1/0)"), 0)));
    EXPECT_TRUE(std::isnan(Eval(QStringLiteral("saw(sqrt(-1))"), 0)));
}

TEST(Formula, MistakesNamePlaceAndReason) {
    struct Case {
        QString text;
        TFormulaErrorKind kind;
        int position; // 0-based
        const char* token;
    };
    const Case cases[] = {
        {"", fekEmpty, 0, ""},
        {"  \t ", fekEmpty, 0, ""},
        {"3*x+1", fekUnknownName, 2, "x"},
        {"_pi", fekUnknownName, 0, "_pi"}, // the library's own names are gone
        {"sum(1,2)", fekUnknownName, 0, "sum"},
        {"t*2+", fekUnexpectedEnd, 4, ""},
        {"1 + 3*sin(2*t", fekMissingParen, 9, ""},
        {"(1))", fekUnexpectedParen, 3, ""},
        {"t = 5", fekAssignment, 2, ""},
        {"t<=1 ? 1 : t=2", fekAssignment, 12, ""},
        {"1,2", fekSeveralValues, 1, ""},
        {"min()", fekTooFewArguments, 0, "min"},
        {"2*sin(1,2)", fekTooManyArguments, 2, "sin"},
        {"1+\"volts\"", fekText, 2, ""},
        {"2 3", fekUnexpected, 2, "3"},
        {"2e", fekUnexpected, 0, "2e"},
        {"t$", fekUnexpected, 1, "$"}, // shown without the blank the library adds
        {"t+@x", fekUnexpected, 2, "@x"},
        {QStringLiteral("t\u00B2"), fekCharacter, 1, "\u00B2"},
        {QStringLiteral("t\x01"), fekCharacter, 1, "\\x{1}"},
        {QString(1001, QLatin1Char('1')), fekTooLong, 1000, ""},
    };
    for (const Case& c : cases) {
        TFormula f;
        const auto e = f.Compile(c.text);
        ASSERT_TRUE(e) << c.text.toStdString();
        EXPECT_EQ(e->Kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(e->Position, c.position) << c.text.toStdString();
        if (*c.token) {
            EXPECT_EQ(e->Token, QString::fromUtf8(c.token)) << c.text.toStdString();
        }
        EXPECT_FALSE(f.Valid());
        EXPECT_TRUE(std::isnan(f.Value(1)));
        EXPECT_FALSE(FormulaErrorText(*e).contains(u'\n'));
    }
    // Comparisons are no assignments.
    for (const char* ok : {"t == 5", "t != 5", "t <= 5", "t >= 5"})
        EXPECT_FALSE(TFormula().Compile(QString::fromLatin1(ok))) << ok;
    const QString longest = QStringLiteral("t") + QStringLiteral("+t").repeated(499) + u' ';
    ASSERT_EQ(longest.size(), TFormula::kMaxLength);
    EXPECT_FALSE(TFormula().Compile(longest));
}

TEST(Formula, ErrorTextsCountPositionsFromOne) {
    TFormulaError e;
    e.Kind = fekUnknownName;
    e.Position = 2;
    e.Token = QStringLiteral("x");
    EXPECT_EQ(FormulaErrorText(e), QStringLiteral("position 3: unknown name \"x\" (the only "
                                                  "variable is t)"));
    // Every template goes through the translation, the position's as well.
    const auto upper = [](const QString& s) { return s.toUpper(); };
    EXPECT_EQ(FormulaErrorText(e, upper),
              QStringLiteral("POSITION 3: UNKNOWN NAME \"x\" (THE ONLY VARIABLE IS T)"));
    TFormulaError values;
    values.Kind = fekNotFinite;
    values.Time = 500;
    EXPECT_EQ(FormulaErrorText(values), QStringLiteral("not finite at t = 500 ns"));
    values.Time = 0.244140625;
    EXPECT_EQ(FormulaErrorText(values), QStringLiteral("not finite at t = 0.244140625 ns"));
    TFormulaError tooLong;
    tooLong.Kind = fekTooLong;
    tooLong.Position = 1000;
    EXPECT_EQ(FormulaErrorText(tooLong),
              QStringLiteral("position 1001: the formula is longer than 1000 characters"));
}

TEST(Formula, RecompilingReplacesTheFormula) {
    TFormula f;
    ASSERT_FALSE(f.Compile(QStringLiteral("2*t")));
    EXPECT_EQ(f.Value(3), 6);
    EXPECT_TRUE(f.Compile(QStringLiteral("2*")));
    EXPECT_FALSE(f.Valid());
    EXPECT_EQ(f.Text(), QString());
    ASSERT_FALSE(f.Compile(QStringLiteral("t+1")));
    EXPECT_EQ(f.Text(), QStringLiteral("t+1"));
    const double times[] = {0, 1.5, -2};
    double out[3];
    f.Evaluate(times, out, 3);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2.5);
    EXPECT_EQ(out[2], -1);
}

TEST(Formula, FirstUnusableValueOfARun) {
    struct Case {
        const char* text;
        TFormulaErrorKind kind;
        double time;
    };
    // The earliest of the grid times and the whole nanoseconds where samples are held.
    const double t690 = GridTime(2830, 4096); // first grid time with exp(t/50) above 1e6
    ASSERT_GT(std::exp(t690 / 50), 1e6);
    ASSERT_LT(std::exp(GridTime(2829, 4096) / 50), 1e6);
    const Case cases[] = {
        {"1/(t-500)", fekNotFinite, 500},
        {"ln(t)", fekNotFinite, 0}, // held at t = 0, before the first grid time
        {"sqrt(t-999)", fekNotFinite, 0},
        {"1/(t-250.5)", fekNotFinite, -1}, // no instant hits the pole: no error
        {"exp(t/50)", fekTooLarge, t690},
        {"t > 700 ? 0/0 : exp(t/50)", fekTooLarge, t690},
        {"(t - 701)^-1", fekNotFinite, 701},
    };
    for (const Case& c : cases) {
        const auto e = ValidateFormula(QString::fromLatin1(c.text));
        if (c.time < 0) {
            EXPECT_FALSE(e) << c.text;
            continue;
        }
        ASSERT_TRUE(e) << c.text;
        EXPECT_EQ(e->Kind, c.kind) << c.text;
        EXPECT_EQ(e->Time, c.time) << c.text;
        EXPECT_EQ(e->Position, -1);
    }
    // A mistake in the text comes first.
    const auto e = ValidateFormula(QStringLiteral("1/(t-500"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Kind, fekMissingParen);
    EXPECT_EQ(e->Position, 2);
}
