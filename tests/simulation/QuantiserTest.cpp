// The mid-rise quantiser over -5 V .. +5 V: levels of worked examples, the bound of half a step,
// clipping, the number of levels, and the noise of a full-scale sine against 6.02 N + 1.76 dB.
#include "simulation/Quantiser.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <set>

TEST(Quantiser, WorkedLevels) {
    struct Case {
        int bits;
        double v, expected;
    };
    const Case cases[] = {
        {1, 0, 2.5},
        {1, -1e-9, -2.5},
        {1, 4.9, 2.5},
        {1, -7, -2.5},
        {3, 0.3, 0.625},
        {3, -0.3, -0.625},
        {3, 4.99, 4.375},
        {3, 5, 4.375},
        {3, -5, -4.375},
        {3, 1.25, 1.875},
        {8, 0, 10.0 / 512},
        {16, 1e6, 5 - 10.0 / 131072},
        {16, -std::numeric_limits<double>::infinity(), -5 + 10.0 / 131072},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Quantise(c.v, c.bits), c.expected) << c.bits << " bits, " << c.v;
    EXPECT_DOUBLE_EQ(QuantiserStep(8), 10.0 / 256);
    // Outside 1..16 bits, and NaN, nothing changes.
    for (int bits : {0, -3, 17}) {
        EXPECT_EQ(Quantise(0.123, bits), 0.123);
        EXPECT_EQ(QuantiserStep(bits), 0);
    }
    EXPECT_TRUE(std::isnan(Quantise(std::nan(""), 4)));
    EXPECT_NEAR(TheoreticalSqnrDb(8), 49.92, 1e-12);
    // The read-outs' texts of one step.
    EXPECT_EQ(QuantiserStepText(1), "5 V");
    EXPECT_EQ(QuantiserStepText(3), "1.25 V");
    EXPECT_EQ(QuantiserStepText(4), "625 mV");
    EXPECT_EQ(QuantiserStepText(8), "39.1 mV");
    EXPECT_EQ(QuantiserStepText(16), "0.153 mV");
    EXPECT_EQ(QuantiserStepText(0), "-");
}

TEST(Quantiser, AtMostTwoToTheNLevelsWithinHalfAStep) {
    for (int bits = 1; bits <= 16; ++bits) {
        const double step = QuantiserStep(bits);
        std::set<double> levels;
        for (int i = -70000; i <= 70000; ++i) {
            const double v = i * 6.0 / 70000 + 1e-7; // -6 .. 6 V
            const double q = Quantise(v, bits);
            levels.insert(q);
            if (std::fabs(v) <= 5)
                ASSERT_LE(std::fabs(q - v), step / 2 * (1 + 1e-12)) << bits << " " << v;
            else
                ASSERT_DOUBLE_EQ(std::fabs(q), 5 - step / 2) << bits << " " << v;
        }
        EXPECT_LE(levels.size(), std::size_t(1) << bits);
        // The sweep is fine enough to meet every level up to 12 bits.
        if (bits <= 12) {
            EXPECT_EQ(levels.size(), std::size_t(1) << bits);
        }
    }
}

// A sine filling the range, quantised, has the signal-to-noise ratio of the rule of thumb (which
// assumes the error spread evenly over a step: close from about 10 bits on).
TEST(Quantiser, FullScaleSineMeetsTheTheoreticalRatio) {
    for (int bits : {10, 12, 16}) {
        double signal = 0, noise = 0;
        const int count = 200000;
        for (int i = 0; i < count; ++i) {
            const double v = 4.9999 * std::sin(2 * std::numbers::pi * i * 0.0123457);
            signal += v * v;
            noise += (Quantise(v, bits) - v) * (Quantise(v, bits) - v);
        }
        EXPECT_NEAR(10 * std::log10(signal / noise), TheoreticalSqnrDb(bits), 0.3) << bits;
    }
}

TEST(Quantiser, ErrorMagnificationKeepsHalfAStepOnTheAxis) {
    const double expected[] = {1,   1,    1,    10,   10,   10,    100,   100,
                               100, 1000, 1000, 1000, 1000, 10000, 10000, 10000};
    for (int bits = 1; bits <= 16; ++bits) {
        const double m = ErrorMagnification(bits);
        EXPECT_EQ(m, expected[bits - 1]) << bits;
        EXPECT_LE(m * QuantiserStep(bits) / 2, 5);
        EXPECT_GT(m * 10 * QuantiserStep(bits) / 2, 5);
    }
    EXPECT_EQ(ErrorMagnification(0), 1);
}
