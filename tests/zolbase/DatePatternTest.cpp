// Reading codes out of date/time patterns and writing padded numbers.
#include "zolbase/DatePattern.h"

#include <gtest/gtest.h>

// AppendPaddedNumber adds to the text already there, pads with zeros up to digits, keeps a longer
// number whole, puts the minus sign before the zeros, and with 0 digits adds no padding.
TEST(DatePattern, PaddedNumbers) {
    struct Case {
        long long n;
        int digits;
        const char* text;
    };
    const Case cases[] = {{5, 2, "05"},   {123, 2, "123"},   {0, 3, "000"},
                          {-5, 2, "-05"}, {2024, 4, "2024"}, {7, 0, "7"}};
    for (const Case& c : cases) {
        QString out = QStringLiteral("x");
        AppendPaddedNumber(out, c.n, c.digits);
        EXPECT_EQ(out, QStringLiteral("x") + QLatin1String(c.text)) << c.n;
    }
}

// Runs count a letter in either case from the given index; index 18 is the pattern's length and
// gives 0. PatternHasCode skips codes inside single or double quotes, so a quoted am/pm is literal
// text.
TEST(DatePattern, RunsAndCodes) {
    const QString p = QStringLiteral("ddMMMyy 'am/pm' hh");
    EXPECT_EQ(PatternRunLength(p, 0, QLatin1Char('d')), 2);
    EXPECT_EQ(PatternRunLength(p, 2, QLatin1Char('m')), 3); // either case
    EXPECT_EQ(PatternRunLength(p, 16, QLatin1Char('h')), 2);
    EXPECT_EQ(PatternRunLength(p, 18, QLatin1Char('h')), 0); // past the end
    EXPECT_TRUE(PatternCodeAt(QStringLiteral("hh AM/PM"), 3, QLatin1StringView("am/pm")));
    EXPECT_FALSE(PatternCodeAt(QStringLiteral("hh am/p"), 3, QLatin1StringView("am/pm")));

    const auto amPm = {QLatin1StringView("am/pm"), QLatin1StringView("a/p")};
    EXPECT_FALSE(PatternHasCode(p, amPm));                            // quoted: literal text
    EXPECT_FALSE(PatternHasCode(QStringLiteral("\"a/p\" hh"), amPm)); // double quotes too
    EXPECT_TRUE(PatternHasCode(QStringLiteral("'x' hh A/P"), amPm));
    EXPECT_TRUE(PatternHasCode(QStringLiteral("'unclosed am/pm"), {}) == false);
    EXPECT_FALSE(PatternHasCode(QString(), amPm));
}
