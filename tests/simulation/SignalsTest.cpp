// The test signals, the time grid and the sample-and-hold rule.
#include "simulation/Signals.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Signals, ValuesAtKnownTimes) {
    struct Case {
        int form;
        double t, v;
    };
    const Case cases[] = {
        {sfSine, 62.5, 4.0}, // a quarter of the 250 ns period
        {sfSine, 0, 0},
        {sfThreeTermSine, 0, 2.0},  // only the cosine term at t = 0
        {sfSawtooth, 62.5, 0.496},  // 62.5 rounds to 62 (ties to even)
        {sfSawtooth, 187.5, 1.504}, // 187.5 rounds to 188
        {sfSawtooth, 249.4, 1.992}, // the ramp never reaches 2
        {sfSawtooth, 250, 0},
        {sfSinc, 500, 4.0}, // the limit, without dividing by zero
        {sfChirp, 0, 0},
        {99, 10, 0}, // unknown signal
    };
    for (const Case& c : cases) EXPECT_NEAR(SignalValue(c.form, c.t), c.v, 1e-12) << c.form;
    EXPECT_NEAR(SignalValue(sfSinc, 510), 4 * std::sin(1.0) / 0.1 / 10, 1e-12);
    EXPECT_NEAR(SignalValue(sfChirp, 100), 4 * std::sin(1.0), 1e-12);
}

TEST(Signals, GridAndHeldInstants) {
    EXPECT_DOUBLE_EQ(GridTime(1, 4096), 1000.0 / 4096);
    EXPECT_EQ(GridTime(2048, 4096), 500.0);
    EXPECT_EQ(GridTime(4096, 4096), 1000.0);
    EXPECT_EQ(GridTime(256, 4096), 62.5);
    EXPECT_EQ(HeldInstant(999.9, 1), 999.0);
    EXPECT_EQ(HeldInstant(500, 10), 500.0);
    EXPECT_EQ(HeldInstant(499.99, 10), 490.0);
    EXPECT_EQ(HeldInstant(1000, 200), 1000.0);
    EXPECT_EQ(HeldInstant(0.244, 3), 0.0);
    // Every held instant at 500 ns gives the sinc its peak value.
    EXPECT_EQ(SignalValue(sfSinc, HeldInstant(503, 5)), 4.0);
}

TEST(Signals, FastExtendedSineMatchesTheLibrary) {
    // Across the arguments the signals use (and negative ones), the fast reduction must give
    // the library's extended-precision result to within an ulp or two of extended precision.
    int checked = 0;
    for (long double x = -60.0L; x < 1200.0L; x += 0.0123456789L) {
        const long double s = ExtendedSine(x), c = ExtendedCosine(x);
        const long double ls = std::sin(x), lc = std::cos(x);
        EXPECT_LE(std::fabs(s - ls), 4e-19L + std::fabs(ls) * 2e-19L) << double(x);
        EXPECT_LE(std::fabs(c - lc), 4e-19L + std::fabs(lc) * 2e-19L) << double(x);
        ++checked;
    }
    EXPECT_GT(checked, 100000);
    // Beyond the fast range the library takes over.
    EXPECT_EQ(ExtendedSine(1e7L), std::sin(1e7L));
}
