// Mapping of axis values to pixels.
#include "scale/ScaleTransform.h"

#include <gtest/gtest.h>

namespace {

// Builds default settings, whose usable length runs from pixel 20 to 379 as the end cases show,
// and changes only the range, orientation and log mode.
TScaleSettings Geometry(double low, double high, TScaleType type, bool log = false) {
    TScaleSettings s; // 400 x 400, margins 20
    s.RangeLow = low;
    s.RangeHigh = high;
    s.ScaleType = type;
    s.Logarithmic = log;
    return s;
}

} // namespace

TEST(ScaleTransform, ValueToPixelAcrossOrientationsAndRanges) {
    struct Case {
        const char* name;
        TScaleSettings s;
        double value;
        int pixel;
    };
    // With margins of 20 on a 40-pixel control the usable length is empty, so the value 1234 lands
    // on the middle, pixel 20.
    TScaleSettings narrow = Geometry(0, 100, sctXB);
    narrow.Width = 40; // no usable length: the middle of the control
    TScaleSettings narrowOdd = Geometry(0, 100, sctXB);
    narrowOdd.Width = 43; // middle 21.5: ties to the even pixel
    narrowOdd.MarginLeft = narrowOdd.MarginRight = 21;
    TScaleSettings narrowVert = Geometry(0, 100, sctYL);
    narrowVert.Height = 47; // middle 23.5
    narrowVert.MarginTop = narrowVert.MarginBottom = 30;
    // Pixels 0 to 40 cover values 0 to 80, so value 1 falls on 0.5 and value 3 on 1.5. The
    // expected 0 and 2 show halves rounding to the even pixel, as the 21.5 and 23.5 middles above
    // do.
    TScaleSettings ties = Geometry(0, 80, sctXT);
    ties.Width = 41;
    ties.MarginLeft = ties.MarginRight = 0; // 0.5 pixels per unit
    // For example, 20 on 0..100 lands on 20 + 20 * 359 / 100 = 91.8, which rounds to 92. On a log
    // axis 1..1000 the value 10 is a third of the way, at 20 + 119.7, which gives 140.
    const Case cases[] = {
        {"low end", Geometry(0, 100, sctXB), 0, 20},
        {"high end", Geometry(0, 100, sctXB), 100, 379},
        {"inside", Geometry(0, 100, sctXT), 20, 92},
        {"vertical low at the bottom", Geometry(0, 100, sctYL), 0, 379},
        {"vertical high at the top", Geometry(0, 100, sctYR), 100, 20},
        {"reversed", Geometry(100, 0, sctXB), 100, 20},
        {"reversed end", Geometry(100, 0, sctXB), 0, 379},
        {"no room", narrow, 1234, 20},
        {"no room, odd width", narrowOdd, 1234, 22},
        {"no room, odd height", narrowVert, -7, 24},
        {"tie to even below", ties, 1, 0},
        {"tie to even above", ties, 3, 2},
        {"log low", Geometry(1, 1000, sctXB, true), 1, 20},
        {"log decade", Geometry(1, 1000, sctXB, true), 10, 140},
        {"log high", Geometry(1, 1000, sctXB, true), 1000, 379},
        {"log vertical", Geometry(1, 1000, sctYL, true), 1000, 20},
        {"log zero", Geometry(1, 1000, sctXB, true), 0, 0},
        {"log zero reversed", Geometry(1000, 1, sctXB, true), 0, 400},
        {"log zero vertical", Geometry(1, 1000, sctYL, true), -5, 0},
        {"limited high", Geometry(0, 100, sctXB), 1e300, 2147483647},
        {"limited low", Geometry(0, 100, sctXB), -1e300, -2147483647},
    };
    // Update must run before ValueToPixel, and each case gets its own transform so no mapping
    // carries over.
    for (const Case& c : cases) {
        TScaleTransform t;
        t.Update(c.s);
        EXPECT_EQ(t.ValueToPixel(c.s, c.value), c.pixel) << c.name;
    }
}

TEST(ScaleTransform, KeepsThePreviousMappingWhenItCannotBeComputed) {
    TScaleTransform t;
    EXPECT_EQ(double(t.K), 1); // as constructed
    EXPECT_EQ(double(t.D), 0);
    TScaleSettings s = Geometry(0, 100, sctXB);
    t.Update(s);
    // K and D are long double, so the checks below compare the kept values exactly.
    const long double k = t.K, d = t.D;

    s.Logarithmic = true; // logarithmic with a non-positive end
    t.Update(s);
    EXPECT_EQ(t.K, k);
    EXPECT_EQ(t.D, d);

    s.Logarithmic = false; // empty range
    s.RangeHigh = 0;
    t.Update(s);
    EXPECT_EQ(t.K, k);
    EXPECT_EQ(t.D, d);
}
