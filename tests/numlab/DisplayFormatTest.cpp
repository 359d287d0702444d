/*
 * Checks FormatDisplayValue, the formatter behind the read-out's value box, against a table of
 * values, display types, precisions and flags. Each FormatCase fills a TDisplayOptions and the one
 * parameterised test compares the returned text, or expects no text where kOut marks a value the
 * read-out would replace with its overflow indicator. The instantiations group the rows by display
 * type, and a closing plain test shows that the state text and date pattern are taken from the
 * options.
 */
#include "numlab/DisplayFormat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

// Rows are matched against this null pointer, so a row must use kOut itself, not an empty string,
// to mean out of range.
constexpr const char* kOut = nullptr; // out of range: the read-out shows its overflow indicator

// Comma and plus default to off, so most rows give only the first four fields.
struct FormatCase {
    double value;
    TDisplay type;
    int precision;
    const char* expected; // UTF-8, or kOut
    bool comma = false;
    bool plus = false;
};

// Lets gtest name a failing row by its inputs; the expected text is left out because the assertion
// already prints it.
std::ostream& operator<<(std::ostream& os, const FormatCase& c) {
    return os << "value " << c.value << " type " << int(c.type) << " p " << c.precision
              << (c.comma ? " comma" : "") << (c.plus ? " plus" : "");
}

class DisplayFormats : public ::testing::TestWithParam<FormatCase> {};

// Every option not set from the row keeps its default, so the date pattern and state text are the
// ones TDisplayOptions starts with.
TEST_P(DisplayFormats, GiveTheShownText) {
    const FormatCase& c = GetParam();
    TDisplayOptions o;
    o.DisplayType = c.type;
    o.Precision = c.precision;
    o.Comma = c.comma;
    o.ForcePlusSign = c.plus;
    const std::optional<QString> text = FormatDisplayValue(c.value, o);
    // The out-of-range branch expects an empty result; the other branch uses ASSERT so it stops
    // before reading an empty optional.
    if (c.expected == kOut) {
        EXPECT_FALSE(text.has_value()) << text->toStdString();
    } else {
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->toStdString(), c.expected);
    }
}

// In these rows NaN and the infinities give kOut for every type except dtState, which ignores the
// value.
const double kNaN = std::nan("");
const double kInf = std::numeric_limits<double>::infinity();

// Precision is the count of decimals here; -2.5 at precision 0 gives -3, so halves round away from
// zero, unlike the integer types further down.
INSTANTIATE_TEST_SUITE_P(
    FixedPoint, DisplayFormats,
    ::testing::Values(FormatCase{1000.0 / 3, dtFixP, 2, "333.33"}, FormatCase{3, dtFixP, 1, "3.0"},
                      FormatCase{100, dtFixP, 2, "100.00"}, FormatCase{-2.5, dtFixP, 0, "-3"},
                      FormatCase{1.5, dtFixP, 2, "1,50", true},
                      FormatCase{1.5, dtFixP, 2, "+1.50", false, true},
                      // Zero and values that round to zero get neither sign.
                      FormatCase{0, dtFixP, 2, "0.00", false, true},
                      FormatCase{-0.001, dtFixP, 2, "0.00"}, FormatCase{kNaN, dtFixP, 2, kOut},
                      FormatCase{-kInf, dtFixP, 2, kOut}));

// Precision counts significant digits and trailing zeros are dropped (100, not 100.0). If the
// rounded integer part needs more digits than the precision, the text turns scientific with a
// three-digit exponent: 9999.6 at 4 rounds to 10000, five digits, and becomes 1E+004.
INSTANTIATE_TEST_SUITE_P(General, DisplayFormats,
                         ::testing::Values(FormatCase{123.4, dtFloat, 4, "123.4"},
                                           FormatCase{1000.0 / 3, dtFloat, 4, "333.3"},
                                           FormatCase{100, dtFloat, 4, "100"},
                                           FormatCase{0, dtFloat, 4, "0"},
                                           FormatCase{-2.5, dtFloat, 3, "-2.5"},
                                           FormatCase{0.5, dtFloat, 4, "0,5", true},
                                           // More integer digits than the precision: scientific.
                                           FormatCase{12346, dtFloat, 4, "1.235E+004"},
                                           FormatCase{9999.6, dtFloat, 4, "1E+004"},
                                           FormatCase{1e20, dtFloat, 15, "1E+020"},
                                           // Fixed point down to 0.00001, scientific below.
                                           FormatCase{0.0000123, dtFloat, 3, "0.0000123"},
                                           FormatCase{0.00000123, dtFloat, 3, "1.23E-006"},
                                           FormatCase{-0.00000123, dtFloat, 3, "-1.23E-006"},
                                           FormatCase{7.25, dtFloat, 0, "7"}));

// Precision counts mantissa digits with trailing zeros kept (1.00E+100); in every row the exponent
// has a sign and three digits, zero included.
INSTANTIATE_TEST_SUITE_P(Exponent, DisplayFormats,
                         ::testing::Values(FormatCase{12345, dtExp, 3, "1.23E+004"},
                                           FormatCase{-12345, dtExp, 3, "-1.23E+004"},
                                           FormatCase{0.00123, dtExp, 2, "1.2E-003"},
                                           FormatCase{1e100, dtExp, 3, "1.00E+100"},
                                           FormatCase{0, dtExp, 3, "0.00E+000"},
                                           FormatCase{1234, dtExp, 0, "1E+003"},
                                           FormatCase{12345, dtExp, 3, "1,23E+004", true}));

INSTANTIATE_TEST_SUITE_P(
    ZeroPaddedAndPlainIntegers, DisplayFormats,
    ::testing::Values(FormatCase{42, dtZeroInt, 4, "0042"}, FormatCase{-5, dtZeroInt, 4, "-0005"},
                      FormatCase{3e9, dtZeroInt, 4, kOut},
                      FormatCase{2147483647, dtZeroInt, 4, "2147483647"},
                      FormatCase{-2147483648.0, dtZeroInt, 4, "-2147483648"},
                      FormatCase{2147483647.5, dtZeroInt, 4, kOut},
                      // Ties go to the even integer.
                      FormatCase{2.5, dtZeroInt, 4, "0002"}, FormatCase{3.5, dtZeroInt, 4, "0004"},
                      FormatCase{42, dtZeroInt, 4, "+0042", false, true},
                      FormatCase{2.5, dtInt, 0, "2"}, FormatCase{-3.5, dtInt, 0, "-4"},
                      FormatCase{1e18, dtInt, 0, "1000000000000000000"},
                      FormatCase{1e19, dtInt, 0, kOut}, FormatCase{kInf, dtInt, 0, kOut}));

// Precision is the digit count and only the low digits are kept, so 65791 in four hex digits shows
// 00FF. 4294967295 is accepted but 4294967296 and -2147483649 are not; negatives are taken as
// 32-bit patterns, so -1 in 15 hex digits gives only eight Fs and -8 in three octal digits gives
// 770.
INSTANTIATE_TEST_SUITE_P(
    BitPatterns, DisplayFormats,
    ::testing::Values(
        FormatCase{255, dtHex, 4, "00FF"},
        // Only the last digits are kept; negative numbers show two's complement.
        FormatCase{65536 + 255, dtHex, 4, "00FF"}, FormatCase{-1, dtHex, 4, "FFFF"},
        FormatCase{-1, dtHex, 15, "FFFFFFFF"}, FormatCase{4294967295.0, dtHex, 8, "FFFFFFFF"},
        FormatCase{4294967296.0, dtHex, 8, kOut}, FormatCase{-2147483649.0, dtHex, 8, kOut},
        FormatCase{5, dtBin, 8, "00000101"}, FormatCase{-1, dtBin, 15, "111111111111111"},
        FormatCase{8, dtOct, 3, "010"}, FormatCase{-1, dtOct, 15, "37777777777"},
        FormatCase{-8, dtOct, 3, "770"}, FormatCase{3e9, dtOct, 11, "26264057000"},
        FormatCase{255, dtHex, 0, ""}, FormatCase{5, dtBin, 0, ""}, FormatCase{8, dtOct, 0, ""},
        // The plus sign: octal gets one, hexadecimal and binary never do, and an
        // empty box stays empty.
        FormatCase{8, dtOct, 3, "+010", false, true},
        FormatCase{255, dtHex, 4, "00FF", false, true},
        FormatCase{5, dtBin, 4, "0101", false, true}, FormatCase{8, dtOct, 0, "", false, true}));

// 12.5 degrees is 12° and 30 minutes; Precision sets the decimals of the last field, minutes or
// seconds, and -0.5 keeps its sign on the 0°.
INSTANTIATE_TEST_SUITE_P(Degrees, DisplayFormats,
                         ::testing::Values(FormatCase{12.5, dtDegMin, 2, "12\u00B0 30.00'"},
                                           FormatCase{12.5, dtDegMin, 2, "12\u00B0 30,00'", true},
                                           FormatCase{12.5, dtDeg, 1, "+12.5\u00B0", false, true},
                                           FormatCase{12.5, dtDegMinSec, 2, "12\u00B0 30'  0.00\""},
                                           FormatCase{-0.5, dtDegMin, 2, "-0\u00B0 30.00'"},
                                           FormatCase{kNaN, dtDeg, 2, kOut}));

// dtState ignores the value and both flags; dtDateTime keeps the pattern's comma whatever the
// comma flag says, adds no plus, and 1e10 lies past the calendar.
INSTANTIATE_TEST_SUITE_P(StateAndDate, DisplayFormats,
                         ::testing::Values(FormatCase{1.5, dtState, 2, "undefined", true, true},
                                           FormatCase{kNaN, dtState, 2, "undefined"},
                                           // The date pattern's comma is not a decimal separator.
                                           FormatCase{45000, dtDateTime, 2, "Mar-15, 2023", false,
                                                      true},
                                           FormatCase{45000, dtDateTime, 2, "Mar-15, 2023", true},
                                           FormatCase{1e10, dtDateTime, 2, kOut}));

// Both texts come from the options: the state text is returned as given, its comma untouched, and
// 45000 under dd.mm.yyyy becomes 15.03.2023.
TEST(DisplayFormat, UsesTheStateTextAndDatePatternGiven) {
    TDisplayOptions o;
    o.DisplayType = dtState;
    o.StateText = QStringLiteral("running, 1.5 s");
    EXPECT_EQ(FormatDisplayValue(0, o), QStringLiteral("running, 1.5 s"));
    o.DisplayType = dtDateTime;
    o.DTFormat = QStringLiteral("dd.mm.yyyy");
    EXPECT_EQ(FormatDisplayValue(45000, o), QStringLiteral("15.03.2023"));
}

} // namespace
