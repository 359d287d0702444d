// One run of the simulation core against values computed here without it: the signal and the
// sample-and-hold rule from their formulas, line powers by a direct discrete Fourier sum, and
// the worked values of the designed program.
#include "simulation/Simulation.h"
#include "fourier/FastFourier.h"
#include "fourier/FourierError.h"
#include "simulation/RunCsv.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr int kN = 4096;

TSimSettings Settings(int signal, int period, TFastFourierWgtWin window = fwRectangle) {
    TSimSettings s;
    s.Signal = signal;
    s.Period = period;
    s.Window = window;
    return s;
}

// Power of line l of n real values by the direct sum, (|X_l|^2 + |X_{n-l}|^2) / n.
double DirectLinePower(const std::vector<double>& v, int l) {
    const auto n = double(v.size());
    long double re = 0, im = 0;
    for (size_t k = 0; k < v.size(); ++k) {
        const long double a = 2 * std::numbers::pi_v<long double> * l * double(k) / n;
        re += v[k] * std::cos(a);
        im -= v[k] * std::sin(a);
    }
    return double(2 * (re * re + im * im) / n);
}

// The frequencies of the count strongest lines, strongest first.
std::vector<double> StrongestMHz(std::vector<TPowerLine> lines, size_t count) {
    std::sort(lines.begin(), lines.end(),
              [](const TPowerLine& a, const TPowerLine& b) { return a.Power > b.Power; });
    std::vector<double> out;
    for (size_t i = 0; i < count && i < lines.size(); ++i) out.push_back(lines[i].MHz);
    return out;
}

} // namespace

TEST(Simulation, WorkedValues) {
    TSimulation sim;
    const TSimResult& sine = sim.Run(Settings(sfSine, 10));
    ASSERT_EQ(sine.Times.size(), size_t(kN));
    ASSERT_EQ(sine.Spectrum.size(), size_t(kN / 2));
    EXPECT_NEAR(sine.Spectrum[3].Power, 32768, 1e-6); // line 4: amplitude^2 * N / 2
    EXPECT_EQ(sine.Spectrum[3].MHz, 4);
    EXPECT_NEAR(sine.MaxPower * 1.05, 34406.4, 1e-6);
    ASSERT_TRUE(sine.Strongest);
    EXPECT_EQ(sine.Strongest->MHz, 4);

    // Five samples per microsecond of a 4 MHz sine: the alias at 1 MHz is strongest.
    const TSimResult& slow = sim.Run(Settings(sfSine, 200));
    ASSERT_TRUE(slow.SampledStrongest);
    EXPECT_EQ(slow.SampledStrongest->MHz, 1);
    EXPECT_EQ(StrongestMHz(slow.SampledSpectrum, 5), (std::vector<double>{1, 4, 6, 9, 11}));

    const TSimResult& saw = sim.Run(Settings(sfSawtooth, 10));
    EXPECT_NEAR(saw.Signal[255], 0.496, 1e-12); // t = 62.5 rounds to 62
    EXPECT_NEAR(saw.Signal[767], 1.504, 1e-12); // t = 187.5 rounds to 188

    const TSimResult& sinc = sim.Run(Settings(sfSinc, 100));
    EXPECT_EQ(sinc.Times[2047], 500);
    EXPECT_EQ(sinc.Signal[2047], 4);
    EXPECT_EQ(sinc.Held[2047], 4); // held instant 500 as well
    EXPECT_EQ(sinc.Samples.Values[5], 4);

    // Every sample of the sine at 125 ns falls on a zero crossing: no line at all.
    const TSimResult& zero = sim.Run(Settings(sfSine, 125));
    EXPECT_FALSE(zero.SampledStrongest);
}

TEST(Simulation, MaxPowerIsTheTransformsOwn) {
    TFastFourier fft;
    TSimulation sim(&fft);
    for (const int signal : {sfSine, sfThreeTermSine, sfSawtooth, sfSinc, sfChirp})
        for (const int p : {1, 7, 125, 200}) {
            const TSimResult& r = sim.Run(Settings(signal, p));
            // The transform last made is the sampled spectrum's.
            ASSERT_EQ(r.SampledMaxPower, fft.MaxPower()) << signal << " " << p;
        }
    for (const int signal : {sfSine, sfChirp}) {
        TFastFourier own;
        TSimulation fresh(&own);
        TSimSettings s = Settings(signal, 10);
        // The sampled signal at period 0 holds nothing: both transforms see the signal.
        s.Period = 0;
        const TSimResult& r = fresh.Run(s);
        EXPECT_EQ(r.MaxPower, own.MaxPower());
        EXPECT_EQ(r.MaxPower, r.SampledMaxPower);
    }
}

TEST(Simulation, HeldSignalAndSamplesFollowTheRule) {
    TSimulation sim;
    for (const int signal : {sfSine, sfThreeTermSine, sfSawtooth, sfSinc, sfChirp}) {
        for (const int p : {1, 3, 7, 125, 200}) {
            const TSimResult& r = sim.Run(Settings(signal, p));
            std::vector<double> samples;
            for (int i = 1; i <= kN; ++i) {
                const double t = i * 1000.0 / kN;
                const double ts = std::trunc(t / p) * p;
                ASSERT_EQ(r.Times[size_t(i - 1)], t);
                ASSERT_NEAR(r.Signal[size_t(i - 1)], SignalValue(signal, t), 1e-12);
                ASSERT_EQ(r.Held[size_t(i - 1)], SignalValue(signal, ts)) << signal << " " << p;
                const double n = std::round(ts / p);
                if (double(samples.size()) == n) samples.push_back(SignalValue(signal, ts));
            }
            // 0, p, 2p, ... up to the last multiple of p not above 1000 ns
            EXPECT_EQ(r.Samples.Values.size(), size_t(1000 / p + 1));
            EXPECT_EQ(r.Samples.Values, samples);
            EXPECT_EQ(r.Samples.Period, p);
        }
    }
}

TEST(Simulation, SpectraAgreeWithADirectSum) {
    TSimulation sim;
    const TSimResult& r = sim.Run(Settings(sfThreeTermSine, 20));
    // 1 V at 2 MHz, 2 V at 8 and 32 MHz: amplitude^2 * N / 2
    EXPECT_NEAR(r.Spectrum[1].Power, 2048, 1e-6);
    EXPECT_NEAR(r.Spectrum[7].Power, 8192, 1e-6);
    EXPECT_NEAR(r.Spectrum[31].Power, 8192, 1e-6);
    for (const int l : {1, 2, 18, 32, 50, 99}) {
        const double direct = DirectLinePower(r.Held, l);
        EXPECT_NEAR(r.SampledSpectrum[size_t(l - 1)].Power, direct, 1e-6 * (1 + direct)) << l;
        EXPECT_NEAR(r.Spectrum[size_t(l - 1)].Power, DirectLinePower(r.Signal, l),
                    1e-6 * (1 + direct))
            << l;
    }
    // The 32 MHz term sampled at 50 MHz folds to 18 MHz.
    EXPECT_GT(r.SampledSpectrum[17].Power, 0.3 * r.SampledSpectrum[31].Power);
}

TEST(Simulation, KeepsTheOriginalSpectrumWhileOnlyThePeriodMoves) {
    TSimulation sim;
    sim.Run(Settings(sfChirp, 10));
    const unsigned revision = sim.Result().SpectrumRevision;
    for (const int p : {11, 25, 200, 1}) sim.Run(Settings(sfChirp, p));
    EXPECT_EQ(sim.SignalTransforms(), 1);
    EXPECT_EQ(sim.Result().SpectrumRevision, revision);

    // What a kept run shows is what a fresh run computes.
    TSimulation fresh;
    const TSimResult& a = sim.Result();
    const TSimResult& b = fresh.Run(Settings(sfChirp, 1));
    EXPECT_EQ(a.Signal, b.Signal);
    EXPECT_EQ(a.Held, b.Held);
    ASSERT_EQ(a.Spectrum.size(), b.Spectrum.size());
    for (size_t i = 0; i < a.Spectrum.size(); ++i)
        EXPECT_EQ(a.Spectrum[i].Power, b.Spectrum[i].Power);
    EXPECT_EQ(a.MaxPower, b.MaxPower);

    // Another window or signal transforms again.
    sim.Run(Settings(sfChirp, 1, fwCos2));
    EXPECT_EQ(sim.SignalTransforms(), 2);
    EXPECT_NE(sim.Result().SpectrumRevision, revision);
    sim.Run(Settings(sfSine, 1, fwCos2));
    EXPECT_EQ(sim.SignalTransforms(), 3);
}

TEST(Simulation, UnusualSettings) {
    TSimulation sim;
    // A smaller grid: 1000/N steps, lines 1..N/2.
    TSimSettings small = Settings(sfSine, 10);
    small.Points = 256;
    const TSimResult& r = sim.Run(small);
    EXPECT_EQ(r.Times.size(), 256u);
    EXPECT_EQ(r.Times.back(), 1000);
    EXPECT_EQ(r.Spectrum.size(), 128u);
    EXPECT_EQ(r.Strongest->MHz, 4);

    // No period: nothing is held, the held signal is the signal itself.
    const TSimResult& none = sim.Run(Settings(sfSine, 0));
    EXPECT_TRUE(none.Samples.Values.empty());
    EXPECT_EQ(none.Held, none.Signal);

    // A point count the transform refuses leaves the last run as it was.
    TSimSettings bad = Settings(sfSawtooth, 10);
    bad.Points = 1000;
    EXPECT_THROW(sim.Run(bad), EZOLFourierError);
    EXPECT_EQ(sim.Result().Settings, Settings(sfSine, 0));
}

TEST(Simulation, RunDataAndCsv) {
    TSimulation sim;
    const TRunData d = RunDataOf(sim.Run(Settings(sfSawtooth, 100)));
    ASSERT_EQ(d.Signal.size(), size_t(kN));
    ASSERT_EQ(d.SampledSpectrum.size(), size_t(kN / 2));
    EXPECT_EQ(d.Signal[255].T, 62.5);
    EXPECT_EQ(d.Sampled[255].Volts, 0); // held from t = 0
    EXPECT_EQ(d.Spectrum[0].Line, 1);
    EXPECT_EQ(d.Spectrum[0].MHz, 1);
    EXPECT_EQ(d.SampledSpectrum.back().Line, kN / 2);

    const QByteArray curve = CurveCsv({{0.1, -2.5}, {1000, 1.0 / 3}});
    EXPECT_EQ(curve,
              QByteArray("t_ns,volts\n0.10000000000000001,-2.5\n1000,0.33333333333333331\n"));
    EXPECT_EQ(SpectrumCsv({{7, 7, 1e-300}}), QByteArray("line,MHz,power\n7,7,1e-300\n"));
    EXPECT_EQ(SpectrumCsv({}), QByteArray("line,MHz,power\n"));
}
