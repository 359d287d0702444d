// The anti-aliasing filter: its prototype poles against published values, its digital sections
// against the closed-form magnitude of the analog filter, a sine run through the sections
// against that magnitude, and the text form of a filter.
#include "simulation/Filter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

constexpr double kRate = 4096; // MHz: the simulation's grid of 4096 points over 1000 ns

TFilterSettings Filter(TFilterKind kind, int order, double cutoff) {
    TFilterSettings s;
    s.Kind = kind;
    s.Order = order;
    s.CutoffMHz = cutoff;
    return s;
}

// Amplitude of the steady state of a unit sine of f MHz run through the sections: the sine's
// projection onto the last `periods` whole periods, after a long settling time.
double SteadyAmplitude(const std::vector<TBiquad>& sections, double f, double settle, int periods) {
    const double perPeriod = kRate / f;
    const int start = int(settle * kRate / 1000);
    const int count = int(std::round(perPeriod * periods));
    std::vector<double> v(std::size_t(start + count));
    const double w = 2 * std::numbers::pi * f / kRate;
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::sin(w * double(i));
    FilterInPlace(sections, v);
    double s = 0, c = 0;
    for (int i = start; i < start + count; ++i) {
        s += v[std::size_t(i)] * std::sin(w * i);
        c += v[std::size_t(i)] * std::cos(w * i);
    }
    return 2 * std::hypot(s, c) / count;
}

} // namespace

TEST(Filter, PrototypePolesMatchPublishedValues) {
    // Butterworth: on the unit circle, 45 degrees off the axis for order 2.
    const auto b2 = PrototypePoles(fkButterworth, 2);
    ASSERT_EQ(b2.size(), 2u);
    EXPECT_NEAR(b2[0].real(), -std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(b2[0].imag(), std::sqrt(0.5), 1e-15);
    EXPECT_EQ(b2[1], std::conj(b2[0]));
    for (int n = 1; n <= 8; ++n) {
        const auto p = PrototypePoles(fkButterworth, n);
        ASSERT_EQ(int(p.size()), n);
        for (const auto& z : p) EXPECT_NEAR(std::abs(z), 1, 1e-14);
        // An odd order ends with the real pole -1.
        if (n % 2) {
            EXPECT_EQ(p.back(), std::complex<double>(-1, 0));
        }
    }
    // Bessel of unit delay: order 2 has s^2 + 3s + 3, poles -1.5 +- 0.866j; order 3 has the real
    // pole -2.3222 and the pair -1.8389 +- 1.7544j. PrototypePoles scales them to -3 dB at 1.
    const double w2 = BesselCutoffRadians(2), w3 = BesselCutoffRadians(3);
    const auto s2 = PrototypePoles(fkBessel, 2);
    ASSERT_EQ(s2.size(), 2u);
    EXPECT_NEAR(s2[0].real() * w2, -1.5, 1e-12);
    EXPECT_NEAR(s2[0].imag() * w2, std::sqrt(0.75), 1e-12);
    const auto s3 = PrototypePoles(fkBessel, 3);
    ASSERT_EQ(s3.size(), 3u);
    EXPECT_NEAR(s3[0].real() * w3, -1.8389, 1e-4);
    EXPECT_NEAR(s3[0].imag() * w3, 1.7544, 1e-4);
    EXPECT_NEAR(s3[2].real() * w3, -2.3222, 1e-4);
    EXPECT_EQ(s3[2].imag(), 0);
    // The -3 dB frequencies of the unit-delay Bessel filters of order 1 to 8.
    const double cutoff[] = {1.0, 1.3617, 1.7557, 2.1139, 2.4274, 2.7034, 2.9517, 3.1796};
    for (int n = 1; n <= 8; ++n) EXPECT_NEAR(BesselCutoffRadians(n), cutoff[n - 1], 2e-4) << n;

    EXPECT_TRUE(PrototypePoles(fkNone, 4).empty());
    EXPECT_TRUE(PrototypePoles(fkButterworth, 0).empty());
    EXPECT_TRUE(PrototypePoles(fkBessel, 9).empty());
}

// The digital sections follow |H(f)| of the analog filter over the charts' 0..100 MHz for every
// kind and order and cut-offs over the whole range; the pre-warped bilinear transform is exact
// at the cut-off and stable even for a cut-off of 0.1 MHz at 4096 MHz (poles close to z = 1).
TEST(Filter, SectionsFollowTheClosedFormMagnitude) {
    for (const TFilterKind kind : {fkButterworth, fkBessel}) {
        for (int order = 1; order <= 8; ++order) {
            for (const double fc : {0.1, 1.0, 5.0, 30.0, 100.0, 500.0}) {
                const TFilterSettings filter = Filter(kind, order, fc);
                const auto sections = DesignLowpass(filter, kRate);
                ASSERT_EQ(int(sections.size()), (order + 1) / 2);
                for (const TBiquad& q : sections) {
                    // Poles inside the unit circle (the stability triangle of a1, a2).
                    EXPECT_LT(std::fabs(q.A2), 1);
                    EXPECT_LT(std::fabs(q.A1), 1 + q.A2);
                }
                // Poles close to z = 1 leave the gain exact to about 1e-8 in doubles.
                EXPECT_NEAR(DigitalMagnitude(sections, 0, kRate), 1, 1e-7);
                EXPECT_NEAR(AnalogMagnitude(filter, fc), std::sqrt(0.5), 1e-9);
                EXPECT_NEAR(DigitalMagnitude(sections, fc, kRate), std::sqrt(0.5), 1e-7);
                for (const double f : {0.05, 0.3, 1.0, 4.0, 8.0, 16.0, 32.0, 64.0, 100.0}) {
                    const double analog = AnalogMagnitude(filter, f);
                    const double digital = DigitalMagnitude(sections, f, kRate);
                    ASSERT_NEAR(digital, analog, 0.02 * analog + 1e-12)
                        << kind << " order " << order << " fc " << fc << " f " << f;
                }
            }
        }
    }
}

// Run through the sections, a sine settles to the amplitude |H(f)| of the analog filter.
TEST(Filter, SineSettlesToTheClosedFormGain) {
    struct Case {
        TFilterKind kind;
        int order;
        double fc, f;
    };
    const Case cases[] = {{fkButterworth, 1, 3, 4},   {fkButterworth, 2, 5, 4},
                          {fkButterworth, 4, 5, 4},   {fkButterworth, 8, 10, 12},
                          {fkButterworth, 8, 0.5, 2}, {fkBessel, 2, 4, 8},
                          {fkBessel, 5, 20, 32},      {fkBessel, 8, 1, 1}};
    for (const Case& c : cases) {
        const TFilterSettings filter = Filter(c.kind, c.order, c.fc);
        const double gain = SteadyAmplitude(DesignLowpass(filter, kRate), c.f, 20000, 4);
        EXPECT_NEAR(gain, AnalogMagnitude(filter, c.f), 0.005 * AnalogMagnitude(filter, c.f))
            << c.kind << " " << c.order << " " << c.fc;
    }
}

TEST(Filter, StartsAtRest) {
    // The first output of a unit step is the product of the sections' B0 (nothing before it).
    const auto sections = DesignLowpass(Filter(fkButterworth, 5, 50), kRate);
    std::vector<double> step(4000, 1.0);
    FilterInPlace(sections, step);
    double b0 = 1;
    for (const TBiquad& q : sections) b0 *= q.B0;
    EXPECT_DOUBLE_EQ(step[0], b0);
    EXPECT_NEAR(step.back(), 1, 1e-9); // unit gain at zero frequency
    // No filter: nothing to run, the values stay.
    EXPECT_TRUE(DesignLowpass(TFilterSettings{}, kRate).empty());
    // A cut-off above what the rate allows is lowered, and the filter stays stable.
    const auto high = DesignLowpass(Filter(fkButterworth, 8, 500), 256);
    EXPECT_NEAR(DigitalMagnitude(high, 0.45 * 256, 256), std::sqrt(0.5), 1e-9);
}

TEST(Filter, TextForm) {
    struct Good {
        const char* text;
        TFilterKind kind;
        int order;
        double fc;
        const char* name;
    };
    const Good good[] = {
        {"butterworth:4:5", fkButterworth, 4, 5, "butterworth:4:5"},
        {" Bessel:2:12.5 ", fkBessel, 2, 12.5, "bessel:2:12.5"},
        {"butterworth:1:0.1", fkButterworth, 1, 0.1, "butterworth:1:0.1"},
        {"BUTTERWORTH:8:500", fkButterworth, 8, 500, "butterworth:8:500"},
        {"none", fkNone, 4, 10, "none"},
        {"Off", fkNone, 4, 10, "none"},
    };
    for (const Good& g : good) {
        QString error;
        const auto filter = FilterFromName(QString::fromLatin1(g.text), &error);
        ASSERT_TRUE(filter) << g.text;
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(filter->Kind, g.kind);
        EXPECT_EQ(filter->Order, g.order);
        EXPECT_EQ(filter->CutoffMHz, g.fc);
        EXPECT_EQ(FilterName(*filter), QString::fromLatin1(g.name));
    }
    const char* bad[] = {"",
                         "butterworth",
                         "butterworth:4",
                         "butterworth:4:5:6",
                         "chebyshev:4:5",
                         "butterworth:0:5",
                         "butterworth:9:5",
                         "butterworth:4.5:5",
                         "butterworth:4:0.09",
                         "butterworth:4:500.1",
                         "butterworth:4:nan",
                         "butterworth:4:inf",
                         "bessel:4:-5"};
    for (const char* b : bad) {
        QString error;
        EXPECT_FALSE(FilterFromName(QString::fromLatin1(b), &error)) << b;
        EXPECT_FALSE(error.isEmpty()) << b;
        EXPECT_FALSE(error.contains(QLatin1Char('\n')));
    }
}
