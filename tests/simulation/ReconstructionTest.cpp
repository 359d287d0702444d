// Reconstruction of the samples: the sinc and linear curves against an independent
// computation, and what they show above and below the Nyquist rate.
#include "simulation/Reconstruction.h"
#include "common/SimulationRuns.h"
#include "simulation/Signals.h"
#include "simulation/Simulation.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Largest deviation of a reconstruction from a reference function over lo..hi (601 points).
template <typename F>
double MaxDeviation(TReconstructionKind kind, const TSampleSet& s, double lo, double hi, F ref) {
    std::vector<TReconstructedPoint> curve;
    Reconstruct(kind, s, lo, hi, 601, curve);
    double worst = 0;
    for (const TReconstructedPoint& p : curve)
        worst = std::max(worst, std::fabs(p.Volts - ref(p.T)));
    return worst;
}

double Sine(double t) {
    return 4 * std::sin(std::numbers::pi * t / 125);
}

} // namespace

TEST(Reconstruction, AgreesWithAnIndependentSum) {
    // Expected values: numpy, sum of x[n] * np.sinc((t - nP) / P) over the held samples of the
    // 1000 ns window, and np-style straight lines between neighbouring samples (held outside).
    struct Case {
        int form, p;
        double t, sinc, linear;
    };
    const Case cases[] = {
        {0, 10, 333.3, 3.46889009033247, 3.44201398107298},
        {0, 10, 505.0, 0.498116314839098, 0.497379774329708},
        {0, 25, 612.5, 1.21431808833258, 1.17557050458495},
        {0, 200, 500.0, 0, 0},                   // on a sample: its value
        {0, 200, 1100.0, -0.563193099023296, 0}, // beyond the window: the sinc tails, the held end
        {1, 20, 250.7, -1.94067232533873, -0.792886395105406},
        {2, 7, 123.4, 0.964698206483446, 0.9872},
        {3, 3, 500.5, 3.99832093853987, 3.99001165754448},
        {4, 50, -20.0, -0.340643969542103, 0}, // before the first sample
        {0, 1, 999.5, -0.0411232331411373, -0.0502601908866828},
        {0, 150, 77.7, -2.9313684334335, -1.21789104275},
    };
    for (const Case& c : cases) {
        const TSampleSet s = HeldSamples(c.form, c.p);
        EXPECT_NEAR(SincValueAt(s, c.t), c.sinc, 1e-9) << c.form << " P=" << c.p << " t=" << c.t;
        EXPECT_NEAR(LinearValueAt(s, c.t), c.linear, 1e-9)
            << c.form << " P=" << c.p << " t=" << c.t;
        // The curve gives the same values as the single points.
        std::vector<TReconstructedPoint> curve;
        Reconstruct(rkSinc, s, c.t, c.t + 1, 2, curve);
        ASSERT_EQ(curve.size(), 2u);
        EXPECT_EQ(curve[0].T, c.t);
        EXPECT_NEAR(curve[0].Volts, c.sinc, 1e-9);
    }
}

TEST(Reconstruction, SincFollowsTheSineAboveTheNyquistRate) {
    // "Sine" is 4 MHz; every period below 125 ns samples it above the Nyquist rate. Away from
    // the window's edges the only error is the truncation of the sum to the window's samples
    // (largest deviations from numpy: 7.6e-5, 0.0049, 0.031 V).
    struct Case {
        int p;
        double lo, hi, tolerance; // volts, of an amplitude of 4 V
    };
    const Case cases[] = {{1, 100, 900, 2e-4}, {10, 200, 800, 0.01}, {25, 200, 800, 0.05}};
    for (const Case& c : cases) {
        const TSampleSet s = HeldSamples(sfSine, c.p);
        EXPECT_LT(MaxDeviation(rkSinc, s, c.lo, c.hi, Sine), c.tolerance) << c.p;
    }
}

TEST(Reconstruction, SincShowsTheAliasBelowTheNyquistRate) {
    // "Sine" every 200 ns (5 MHz): the samples are those of a 1 MHz sine of opposite sign, and
    // that is what the reconstruction shows in the middle of the window (numpy: 0.13 V), not
    // the 4 MHz original.
    const TSampleSet sine = HeldSamples(sfSine, 200);
    const auto alias = [](double t) { return -4 * std::sin(2 * std::numbers::pi * t / 1000); };
    EXPECT_LT(MaxDeviation(rkSinc, sine, 300, 700, alias), 0.2);
    EXPECT_GT(MaxDeviation(rkSinc, sine, 300, 700, Sine), 3.0);

    // "3-Term Sine" every 20 ns (50 MHz): its 32 MHz cosine folds to 18 MHz, the 2 and 8 MHz
    // sines stay (numpy: 0.039 V).
    const TSampleSet three = HeldSamples(sfThreeTermSine, 20);
    const auto folded = [](double t) {
        return std::sin(std::numbers::pi * t * 4 / 1000) +
               2 * std::sin(std::numbers::pi * t * 16 / 1000) +
               2 * std::cos(2 * std::numbers::pi * 18 * t / 1000);
    };
    EXPECT_LT(MaxDeviation(rkSinc, three, 200, 800, folded), 0.06);
    const auto original = [](double t) { return SignalValue(sfThreeTermSine, t); };
    EXPECT_GT(MaxDeviation(rkSinc, three, 200, 800, original), 2.0);
}

TEST(Reconstruction, BothKindsPassThroughEverySample) {
    for (int p : {1, 3, 7, 10, 64, 200}) {
        const TSampleSet s = HeldSamples(sfChirp, p);
        for (size_t n = 0; n < s.Values.size(); ++n) {
            const double t = double(n) * p;
            ASSERT_EQ(SincValueAt(s, t), s.Values[n]) << p << " " << n;
            ASSERT_EQ(LinearValueAt(s, t), s.Values[n]) << p << " " << n;
        }
    }
}

TEST(Reconstruction, LinearDrawsStraightLinesAndHoldsTheEnds) {
    TSampleSet s;
    s.Period = 10;
    s.Values = {1, 3, -1};
    struct Case {
        double t, v;
    };
    const Case cases[] = {{-5, 1}, {0, 1},    {2.5, 1.5}, {10, 3},
                          {15, 1}, {17.5, 0}, {20, -1},   {30, -1}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(LinearValueAt(s, c.t), c.v) << c.t;
}

TEST(Reconstruction, CurveEndsAndDegenerateInput) {
    const TSampleSet s = HeldSamples(sfSine, 10);
    std::vector<TReconstructedPoint> curve(5, {1, 1});
    Reconstruct(rkSinc, s, 0, 1000, 356, curve);
    ASSERT_EQ(curve.size(), 356u);
    EXPECT_EQ(curve.front().T, 0.0);
    EXPECT_EQ(curve.back().T, 1000.0); // exactly, not 0 + 355 * step
    for (size_t j = 1; j < curve.size(); ++j) ASSERT_GT(curve[j].T, curve[j - 1].T);

    Reconstruct(rkSinc, s, 250, 900, 1, curve);
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(curve[0].T, 250.0);

    Reconstruct(rkNone, s, 0, 1000, 100, curve);
    EXPECT_TRUE(curve.empty());
    Reconstruct(rkLinear, s, 0, 1000, 0, curve);
    EXPECT_TRUE(curve.empty());

    // No samples: a flat zero curve, no division by a zero period.
    TSampleSet none;
    none.Period = 0;
    Reconstruct(rkSinc, none, 0, 10, 3, curve);
    ASSERT_EQ(curve.size(), 3u);
    for (const auto& p : curve) EXPECT_EQ(p.Volts, 0.0);
    EXPECT_EQ(LinearValueAt(none, 5), 0.0);
    EXPECT_EQ(SincValueAt(none, 5), 0.0);
}

TEST(Reconstruction, KindNames) {
    struct Case {
        const char* name;
        std::optional<TReconstructionKind> kind;
    };
    const Case cases[] = {{"sinc", rkSinc}, {"SINC", rkSinc},        {"linear", rkLinear},
                          {"none", rkNone}, {"cubic", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(ReconstructionKindFromName(QString::fromLatin1(c.name)), c.kind) << c.name;
    for (TReconstructionKind k : {rkNone, rkSinc, rkLinear})
        EXPECT_EQ(ReconstructionKindFromName(ReconstructionKindName(k)), k);
}
