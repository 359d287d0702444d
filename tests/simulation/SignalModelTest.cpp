// Signals with a chosen frequency and amplitude, Square and Triangle, and formulas, in the run
// and through SignalFunctionOf, against the same signals computed here from their definitions.
#include "simulation/SignalModel.h"
#include "simulation/Formula.h"
#include "simulation/Simulation.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

constexpr int kN = 4096;
constexpr double kPi = std::numbers::pi;

TSimSettings Built(int signal, double frequency, double amplitude, int period = 10) {
    TSimSettings s;
    s.Signal = signal;
    s.Frequency = frequency;
    s.Amplitude = amplitude;
    s.Period = period;
    return s;
}

TSimSettings Typed(const QString& formula, int period = 10) {
    TSimSettings s;
    s.Signal = sfFormula;
    s.Formula = formula;
    s.Period = period;
    return s;
}

double Frac(double u) {
    return u - std::floor(u);
}

// Checks the run's signal and held values against v, with samples held at trunc(t/P)*P.
void ExpectRunFollows(const TSimResult& r, const std::function<double(double)>& v,
                      const char* what) {
    const int p = r.Settings.Period;
    for (int i = 1; i <= kN; ++i) {
        const double t = i * 1000.0 / kN;
        const double ts = std::trunc(t / p) * p;
        ASSERT_NEAR(r.Signal[size_t(i - 1)], v(t), 1e-9) << what << " t=" << t;
        ASSERT_NEAR(r.Held[size_t(i - 1)], v(ts), 1e-9) << what << " ts=" << ts;
    }
}

} // namespace

TEST(SignalModel, DefaultsAreTheDesignedSignalsBitForBit) {
    EXPECT_EQ(TSimSettings(), Built(sfSine, 0, 0));
    for (int form = sfSine; form <= sfTriangle; ++form) {
        const TBuiltInSignal byDefault(form, 0, 0);
        const TBuiltInSignal named(form, DesignedFrequency(form), DesignedAmplitude(form));
        EXPECT_TRUE(byDefault.Designed());
        EXPECT_TRUE(named.Designed());
        for (int i = 1; i <= kN; ++i) {
            const double t = GridTime(i, kN);
            ASSERT_EQ(byDefault(t), SignalValue(form, t)) << form;
            ASSERT_EQ(named(t), SignalValue(form, t)) << form;
        }
    }
    // Values that are no frequency or amplitude keep the designed ones.
    for (const double bad : {-1.0, std::nan(""), double(INFINITY)})
        EXPECT_TRUE(TBuiltInSignal(sfChirp, bad, bad).Designed());
}

TEST(SignalModel, SquareAndTriangleAtFourMegahertz) {
    struct Case {
        int form;
        double t, v;
    };
    const Case cases[] = {
        {sfSquare, 0, 4},       {sfSquare, 124.9, 4},     {sfSquare, 125, -4},
        {sfSquare, 249.9, -4},  {sfSquare, 250, 4},       {sfTriangle, 0, 0},
        {sfTriangle, 62.5, 4},  {sfTriangle, 125, 0},     {sfTriangle, 187.5, -4},
        {sfTriangle, 31.25, 2}, {sfTriangle, 218.75, -2}, {sfTriangle, 250, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(SignalValue(c.form, c.t), c.v, 1e-15) << c.t;
    // Sampled at 125 ns, the square's samples alternate: its 4 MHz line survives.
    TSimulation sim;
    const TSimResult& r = sim.Run(Built(sfSquare, 0, 0, 125));
    EXPECT_EQ(r.Samples.Values[0], 4);
    EXPECT_EQ(r.Samples.Values[1], -4);
    ASSERT_TRUE(r.Strongest);
    EXPECT_EQ(r.Strongest->MHz, 4);
    // The square's odd harmonics: 12 MHz at a third of the fundamental's amplitude.
    EXPECT_NEAR(r.Spectrum[11].Power / r.Spectrum[3].Power, 1.0 / 9, 0.01);
    EXPECT_LT(r.Spectrum[7].Power, 1e-6 * r.Spectrum[3].Power);
}

TEST(SignalModel, ChosenFrequencyAndAmplitudeAgreeWithTheDefinitions) {
    struct Case {
        const char* what;
        TSimSettings settings;
        std::function<double(double)> v;
    };
    const Case cases[] = {
        {"sine 6 MHz 3 V", Built(sfSine, 6, 3, 7),
         [](double t) { return 3 * std::sin(2 * kPi * 0.006 * t); }},
        {"3-term 3 MHz 10 V", Built(sfThreeTermSine, 3, 10, 3),
         [](double t) {
             const double w = 2 * kPi * 0.003 * t;
             return 2 * (std::sin(w) + 2 * std::sin(4 * w) + 2 * std::cos(16 * w));
         }},
        {"sawtooth 5 MHz 1 V", Built(sfSawtooth, 5, 1, 9),
         [](double t) { return double(std::llrint(t * 1.25) % 250) * 0.008 / 2; }},
        {"sinc edge 8 MHz", Built(sfSinc, 8, 0, 25),
         [](double t) {
             const double x = 2 * kPi * 0.008 * (t - 500);
             return x == 0 ? 4 : 4 * std::sin(x) / x;
         }},
        {"chirp to 50 MHz 2 V", Built(sfChirp, 50, 2, 4),
         [](double t) { return 2 * std::sin(kPi * 50 * t * t / 1e6); }},
        {"square 5 MHz 2 V", Built(sfSquare, 5, 2, 40),
         [](double t) { return Frac(t * 0.005) < 0.5 ? 2.0 : -2.0; }},
        {"triangle 7 MHz 0.5 V", Built(sfTriangle, 7, 0.5, 11),
         [](double t) {
             const double u = Frac(t * 0.007);
             return 0.5 * (u < 0.25 ? 4 * u : u < 0.75 ? 2 - 4 * u : 4 * u - 4);
         }},
        {"formula", Typed(QStringLiteral("3*sin(2*pi*0.006*t)+0.5"), 7),
         [](double t) { return 3 * std::sin(2 * kPi * 0.006 * t) + 0.5; }},
        {"formula with helpers", Typed(QStringLiteral("square(2*pi*0.003*t) + tri(t/10)"), 13),
         [](double t) {
             const double a = Frac(0.003 * t) < 0.5 ? 1 : -1;
             const double u = Frac(t / 10 / (2 * kPi));
             return a + (u < 0.25 ? 4 * u : u < 0.75 ? 2 - 4 * u : 4 * u - 4);
         }},
    };
    TSimulation sim;
    for (const Case& c : cases) {
        const TSimResult& r = sim.Run(c.settings);
        ExpectRunFollows(r, c.v, c.what);
        // The same signal for other users of the settings (the sound).
        const TSignalFunction f = SignalFunctionOf(c.settings);
        for (const double t : {0.0, 1.0, 123.4, 500.0, 999.0})
            EXPECT_NEAR(f(t), c.v(t), 1e-9) << c.what << " " << t;
    }
}

TEST(SignalModel, ValuesOnTheGridAgreeWithSingleValues) {
    std::vector<double> times(kN), row(kN);
    for (int i = 1; i <= kN; ++i) times[size_t(i - 1)] = GridTime(i, kN);
    for (int form = sfSine; form <= sfTriangle; ++form) {
        for (const double f :
             {kMinFrequency, 0.37, 3.3, DesignedFrequency(form) * 1.5, 77.7, kMaxFrequency}) {
            const TBuiltInSignal signal(form, f, 3);
            signal.Fill(times.data(), kN, row.data());
            double worst = 0;
            for (int i = 0; i < kN; ++i)
                worst = std::max(worst, std::fabs(row[size_t(i)] - signal(times[size_t(i)])));
            EXPECT_LT(worst, 1e-9) << form << " at " << f << " MHz";
        }
        // The designed signal on the grid is SignalValue's, bit for bit.
        const TBuiltInSignal designed(form, 0, 0);
        designed.Fill(times.data(), kN, row.data());
        for (int i = 0; i < kN; ++i)
            ASSERT_EQ(row[size_t(i)], SignalValue(form, times[size_t(i)])) << form;
    }
}

TEST(SignalModel, TheLineMovesWithTheFrequencyAndFoldsBack) {
    TSimulation sim;
    // 6 MHz sampled at 10 MHz (100 ns) shows up at 4 MHz; 4 MHz itself stays at 4 MHz.
    const TSimResult& a = sim.Run(Built(sfSine, 6, 0, 100));
    ASSERT_TRUE(a.Strongest && a.SampledStrongest);
    EXPECT_EQ(a.Strongest->MHz, 6);
    EXPECT_EQ(a.SampledStrongest->MHz, 4);
    // The amplitude scales the line's power with its square: 2 V is a quarter of 4 V's.
    const TSimResult& b = sim.Run(Built(sfSine, 6, 2, 10));
    EXPECT_NEAR(b.Spectrum[5].Power, 2 * 2 * kN / 2.0, 1e-6);
    // Each of the 3-Term Sine's lines moves by the same factor.
    const TSimResult& c = sim.Run(Built(sfThreeTermSine, 1, 0, 10));
    EXPECT_NEAR(c.Spectrum[0].Power, 2048, 1e-6);
    EXPECT_NEAR(c.Spectrum[3].Power, 8192, 1e-6);
    EXPECT_NEAR(c.Spectrum[15].Power, 8192, 1e-6);
}

TEST(SignalModel, TheRunKeepsOnlyWhatDidNotChange) {
    TSimulation sim;
    sim.Run(Built(sfSine, 6, 0));
    sim.Run(Built(sfSine, 6, 0, 50)); // only the period
    EXPECT_EQ(sim.SignalTransforms(), 1);
    sim.Run(Built(sfSine, 6.1, 0, 50));
    sim.Run(Built(sfSine, 6.1, 3, 50));
    EXPECT_EQ(sim.SignalTransforms(), 3);
    sim.Run(Typed(QStringLiteral("t/1000")));
    sim.Run(Typed(QStringLiteral("t/1000"), 20));
    EXPECT_EQ(sim.SignalTransforms(), 4);
    const TSimResult& r = sim.Run(Typed(QStringLiteral("t/500")));
    EXPECT_EQ(sim.SignalTransforms(), 5);
    EXPECT_DOUBLE_EQ(r.Signal.back(), 2);
}

TEST(SignalModel, UnusableFormulasGiveZeroVolts) {
    TSimulation sim;
    // A formula that cannot be compiled: no signal at all.
    const TSimSettings badSettings = Typed(QStringLiteral("3*x"));
    const TSimResult& bad = sim.Run(badSettings);
    for (const double v : bad.Signal) ASSERT_EQ(v, 0);
    EXPECT_FALSE(bad.Strongest);
    // Where a value is not finite or too large, 0 V; elsewhere the formula.
    const TSimResult& r = sim.Run(Typed(QStringLiteral("1/(t-500) + (t > 900 ? 1e7 : 0)"), 100));
    EXPECT_EQ(r.Signal[2047], 0); // t = 500
    EXPECT_EQ(r.Signal[4000], 0); // beyond 1e6 V
    EXPECT_NEAR(r.Signal[2048], 1 / (GridTime(2049, kN) - 500), 1e-12);
    EXPECT_EQ(r.Samples.Values[5], 0); // held at 500
    for (const double v : r.Held) ASSERT_TRUE(std::isfinite(v));
    const TSignalFunction f = SignalFunctionOf(r.Settings);
    EXPECT_EQ(f(500), 0);
    EXPECT_EQ(SignalFunctionOf(badSettings)(1), 0);
}
