// Settings objects, the base exception and the number helpers.
#include "common/TestSupport.h"
#include "zolbase/CrossHair.h"
#include "zolbase/DTLabel.h"
#include "zolbase/Formatting.h"
#include "zolbase/ZolError.h"
#include "zolbase/ZolTypes.h"

#include <gtest/gtest.h>
#include <limits>

// Pins each enumerator's integer value and the one-byte size of TMouseActMode, so a reordered or
// widened enumeration fails here.
TEST(ZolTypes, EnumerationsKeepTheirStoredOrder) {
    EXPECT_EQ(int(bfTile), 2);
    EXPECT_EQ(int(csSystem), 1);
    EXPECT_EQ(int(chBoth), 3);
    EXPECT_EQ(int(dtAllTicks), 3);
    EXPECT_EQ(int(doYYMMDD), 2);
    EXPECT_EQ(int(ftUserText), 4);
    EXPECT_EQ(int(fsEngraved), 5);
    EXPECT_EQ(int(maZoomDrag), 8);
    EXPECT_EQ(int(maRotZOnly), 14);
    EXPECT_EQ(int(sctYR), 3);
    EXPECT_EQ(int(ssBox), 1);
    EXPECT_EQ(int(tfAMPM), 2);
    EXPECT_EQ(int(tlShadow), 4);
    EXPECT_EQ(int(ylYYYY), 2);
    EXPECT_EQ(sizeof(TMouseActMode), 1u);
}

TEST(DTLabel, SomeSettersFireOnlyOnChangeOthersAlways) {
    TDTLabel l;
    // It starts with the settings every axis uses.
    EXPECT_EQ(l.TimeFormat(), tfHHMMSS);
    EXPECT_EQ(l.DateSeparator(), QChar('-'));
    EXPECT_EQ(l.TimeSeparator(), QChar(':'));
    EXPECT_EQ(l.YearLength(), ylYYYY);
    EXPECT_TRUE(l.MonthName());
    EXPECT_EQ(l.DateForTime(), dtOnePerDay);
    EXPECT_EQ(l.DateOrder(), doDDMMYY);
    int fired = 0;
    l.OnChange = [&](TDTLabel* sender) {
        EXPECT_EQ(sender, &l);
        ++fired;
    };
    // SetDateOrder fires on every call, even when the value is the same, so the two equal calls
    // count 2; SetTimeFormat with the starting tfHHMMSS still fires, which makes 3.
    l.SetDateOrder(doMMDDYY);
    l.SetDateOrder(doMMDDYY);
    EXPECT_EQ(fired, 2);
    l.SetTimeFormat(tfHHMMSS);
    EXPECT_EQ(fired, 3);
    // The remaining setters fire only on a real change: in each pair the second call stores an
    // equal value, so ten calls count 5.
    fired = 0;
    l.SetDateSeparator('/');
    l.SetDateSeparator('/');
    l.SetTimeSeparator('.');
    l.SetTimeSeparator('.');
    l.SetYearLength(ylYY);
    l.SetYearLength(ylYY);
    l.SetMonthName(false);
    l.SetMonthName(false);
    l.SetDateForTime(dtAllTicks);
    l.SetDateForTime(dtAllTicks);
    EXPECT_EQ(fired, 5);

    // Assign copies the settings changed above, including the date order that was set before the
    // counter was reset.
    TDTLabel copy;
    copy.Assign(l);
    EXPECT_EQ(copy.DateSeparator(), QChar('/'));
    EXPECT_EQ(copy.YearLength(), ylYY);
    EXPECT_EQ(copy.DateOrder(), doMMDDYY);
    EXPECT_FALSE(copy.MonthName());
}

// Seven setter calls count 7: each write fires the handler, whatever value is already stored.
TEST(CrossHair, EveryWriteFiresEvenWithoutChange) {
    TCrossHair c;
    int fired = 0;
    c.OnChange = [&](TCrossHair*) { ++fired; };
    c.SetPosX(0);
    c.SetPosY(0);
    c.SetColor(clBlack);
    c.SetMode(chOff);
    c.SetLineType(psSolid);
    c.SetLineWid(1);
    c.SetLayer(1);
    EXPECT_EQ(fired, 7);
    TCrossHair silent; // no handler: writes just store
    silent.SetPosX(3.5);
    EXPECT_EQ(silent.PosX(), 3.5);
}

// ComponentMessage puts the component name in double quotes before the text, and what() returns
// the same text as Message().
TEST(ZolError, ComponentMessagesNameTheComponent) {
    const EZOLError e(EZOLError::ComponentMessage("FFT1", "bad size"));
    EXPECT_EQ(e.Message(), QStringLiteral("Component \"FFT1\": bad size"));
    EXPECT_STREQ(e.what(), "Component \"FFT1\": bad size");
}

// FloorInt rounds toward minus infinity (-0.1 gives -1). RoundInt rounds halves to the even
// neighbour (2.5 gives 2, 3.5 gives 4, -1.5 gives -2). Both clamp values outside the 32-bit range
// to its limits.
TEST(Formatting, FloorIntAndRoundInt) {
    struct Case {
        double v;
        int floor, round;
    };
    const Case cases[] = {
        {-2.5, -3, -2},
        {2.5, 2, 2},
        {3, 3, 3},
        {3.5, 3, 4},
        {-0.1, -1, 0},
        {0.5, 0, 0},
        {1.5, 1, 2},
        {-1.5, -2, -2},
        {1e12, 2147483647, 2147483647},
        {-1e12, -2147483648, -2147483648},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloorInt(c.v), c.floor) << c.v;
        EXPECT_EQ(RoundInt(c.v), c.round) << c.v;
    }
    // NaN has no integer value, so RoundInt returns 0 for it.
    EXPECT_EQ(RoundInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

// Each helper swaps its two arguments in place, one helper per numeric width.
TEST(Formatting, Exchange) {
    std::int32_t a = 1, b = 2;
    ExchangeInt(a, b);
    EXPECT_EQ(a, 2);
    double x = 1.5, y = -3;
    ExchangeDouble(x, y);
    EXPECT_EQ(x, -3);
    long double p = 1.25L, q = 7;
    ExchangeExtended(p, q);
    EXPECT_EQ(p, 7);
    EXPECT_EQ(q, 1.25L);
}

// The degree sign is built from its code point, so the expected texts do not depend on how this
// source file is encoded.
TEST(Formatting, FormatDegrees) {
    const QString deg = QString(QChar(0xB0));
    struct Case {
        int mode, decimals;
        double v;
        QString text;
    };
    // Mode 0 gives decimal degrees, 1 degrees and minutes, 2 degrees, minutes and seconds; minutes
    // and seconds are padded to two places. For example, 12.5125 gives 0.5125 × 60 = 30.75, so 30'
    // and 0.75 × 60 = 45.00". Decimals are clamped to the range 0 to 8.
    const Case cases[] = {
        {0, 2, 12.5, "12.50" + deg},
        {1, 2, 12.5, "12" + deg + " 30.00'"},
        {1, 2, 12.1, "12" + deg + "  6.00'"},
        {2, 2, 12.5125, "12" + deg + " 30' 45.00\""},
        {1, 0, -12.5, "-12" + deg + "  30'"},
        {1, 2, -0.5, "-0" + deg + " 30.00'"},       // the sign of a small negative angle stays
        {1, 2, 12.9999999, "13" + deg + "  0.00'"}, // 60 minutes carry into the degrees
        {2, 1, 1.9999999, "2" + deg + "  0'  0.0\""},
        {0, 20, 1.0, "1.00000000" + deg}, // decimals clamped to 8
        {0, -3, 1.4, "1" + deg},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDegrees(c.mode, c.decimals, c.v), c.text) << c.mode << " " << c.v;
    // An infinite angle still yields some text rather than an empty string.
    EXPECT_FALSE(FormatDegrees(1, 2, std::numeric_limits<double>::infinity()).isEmpty());
}
