// The chain around the sampler inside a run: the filter in front, the quantiser behind, the
// window of both spectra, each checked against a computation of its own; the names of the
// choices; and what a run keeps while only the period changes.
#include "simulation/SignalChain.h"
#include "simulation/Filter.h"
#include "simulation/Quantiser.h"
#include "simulation/RunCsv.h"
#include "simulation/Simulation.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

TSimSettings Chain(int signal, int period, const TFilterSettings& filter = {}, int bits = 0,
                   TFastFourierWgtWin window = fwRectangle) {
    TSimSettings s;
    s.Signal = signal;
    s.Period = period;
    s.Filter = filter;
    s.Bits = bits;
    s.Window = window;
    return s;
}

TFilterSettings Filter(TFilterKind kind, int order, double fc) {
    TFilterSettings f;
    f.Kind = kind;
    f.Order = order;
    f.CutoffMHz = fc;
    return f;
}

} // namespace

TEST(SignalChain, WindowNames) {
    const char* names[] = {
        "rectangle",       "triangle",         "hann",   "gauss",   "hamming", "blackman",
        "blackman-harris", "blackman-nuttall", "kaiser", "flat-top"};
    for (int w = 0; w <= kLastWeightingWindow; ++w) {
        const auto window = TFastFourierWgtWin(w);
        EXPECT_EQ(WindowName(window), QString::fromLatin1(names[w]));
        const auto back = WindowChoiceFromName(QString::fromLatin1(names[w]).toUpper());
        ASSERT_TRUE(back) << names[w];
        EXPECT_EQ(back->Window, window);
        EXPECT_FALSE(WindowTitleKey(window).isEmpty());
    }
    const auto kaiser = WindowChoiceFromName(QStringLiteral("kaiser:5.5"));
    ASSERT_TRUE(kaiser);
    EXPECT_EQ(kaiser->KaiserBeta, 5.5);
    EXPECT_EQ(WindowChoiceName(fwKaiser, 5.5), QStringLiteral("kaiser:5.5"));
    EXPECT_EQ(WindowChoiceFromName(QStringLiteral("kaiser"))->KaiserBeta, kDefaultKaiserBeta);
    EXPECT_EQ(WindowChoiceName(fwCos2, 3), QStringLiteral("hann"));
    for (const char* bad :
         {"", "cos2", "hann:3", "kaiser:", "kaiser:-1", "kaiser:51", "kaiser:x", "kaiser:nan"}) {
        QString error;
        EXPECT_FALSE(WindowChoiceFromName(QString::fromLatin1(bad), &error)) << bad;
        EXPECT_TRUE(error.contains(QLatin1String("blackman-nuttall")));
    }
}

TEST(SignalChain, FilteredSignalBetweenGridPoints) {
    // A cubic in t is rebuilt exactly by the four-point interpolation, also near both ends.
    auto cubic = [](double t) { return 1e-9 * t * t * t - 2e-6 * t * t + 0.003 * t - 0.5; };
    TChainResult c;
    const int n = 64;
    c.FilteredAtZero = cubic(0);
    for (int i = 1; i <= n; ++i) c.Filtered.push_back(cubic(i * 1000.0 / n));
    for (double t : {0.0, 1.0, 7.8125, 10.0, 500.3, 990.0, 999.9, 1000.0})
        EXPECT_NEAR(FilteredAt(c, t), cubic(t), 1e-12) << t;
    EXPECT_EQ(FilteredAt(c, 15.625), c.Filtered[0]); // a grid point exactly
    EXPECT_EQ(FilteredAt(c, -3), c.FilteredAtZero);  // before the start
    EXPECT_EQ(FilteredAt(c, 2000), c.Filtered.back());
    EXPECT_EQ(FilteredAt(c, NAN), c.FilteredAtZero);
}

// The acceptance rule of the filter: after the transient, the sampled sine has the amplitude
// |H(f)| of the analog filter, within 2 %.
TEST(SignalChain, FilteredSamplesSettleToTheFilterGain) {
    const TFilterSettings filters[] = {Filter(fkButterworth, 1, 3),  Filter(fkButterworth, 4, 5),
                                       Filter(fkButterworth, 8, 12), Filter(fkBessel, 4, 5),
                                       Filter(fkBessel, 8, 10),      Filter(fkButterworth, 6, 500)};
    TSimulation sim;
    for (const TFilterSettings& f : filters) {
        const TSimResult& r = sim.Run(Chain(sfSine, 1, f));
        ASSERT_EQ(r.Samples.Values.size(), 1001u);
        double peak = 0;
        for (std::size_t k = 600; k < r.Samples.Values.size(); ++k)
            peak = std::max(peak, std::fabs(r.Samples.Values[k]));
        const double gain = AnalogMagnitude(f, 4);
        EXPECT_NEAR(peak / 4, gain, 0.02 * gain) << FilterName(f).toStdString();
        // The top-left chart's curve is the filtered signal at the grid times.
        ASSERT_EQ(r.Chain.Filtered.size(), r.Times.size());
        EXPECT_EQ(r.Signal, sim.Run(Chain(sfSine, 1)).Signal);
    }
}

// The filtered signal at the sampling instants, which mostly fall between the grid's points,
// against the same filter run on a grid 64 times as fine, on which every whole nanosecond is a
// point: the two agree to a few millivolts, however the instants fall.
TEST(SignalChain, FilteredSamplesBetweenGridPointsAgreeWithAFinerGrid) {
    for (const TFilterSettings& f :
         {Filter(fkButterworth, 4, 20), Filter(fkBessel, 8, 50), Filter(fkButterworth, 1, 200)}) {
        const int fine = 64000; // points per microsecond
        std::vector<double> v(std::size_t(fine) + 1);
        for (int j = 0; j <= fine; ++j) v[std::size_t(j)] = SignalValue(sfChirp, j * 1000.0 / fine);
        FilterInPlace(DesignLowpass(f, fine), v);
        TSimulation sim;
        for (const int p : {1, 3, 7, 37}) {
            const TSimResult& r = sim.Run(Chain(sfChirp, p, f));
            double worst = 0;
            for (std::size_t k = 0; k < r.Samples.Values.size(); ++k)
                worst =
                    std::max(worst, std::fabs(r.Samples.Values[k] - v[k * std::size_t(p) * 64]));
            EXPECT_LT(worst, 0.005) << FilterName(f).toStdString() << " at " << p;
        }
    }
}

// A filter at rest until t = 0: the first sample is the first output of the sections, far below
// the signal's value for a slow filter; held values come from the filtered signal.
TEST(SignalChain, FilterStartsAtRestAtTimeZero) {
    TSimulation sim;
    const TFilterSettings slow = Filter(fkButterworth, 2, 1);
    const TSimResult& r = sim.Run(Chain(sfThreeTermSine, 10, slow));
    EXPECT_EQ(SignalValue(sfThreeTermSine, 0), 2);
    double b0 = 1;
    for (const TBiquad& q : DesignLowpass(slow, 4096)) b0 *= q.B0;
    EXPECT_NEAR(r.Samples.Values[0], 2 * b0, 1e-15);
    for (std::size_t k = 0; k < r.Samples.Values.size(); ++k)
        ASSERT_EQ(r.Samples.Values[k], FilteredAt(r.Chain, double(k) * 10));
}

// The acceptance rule of the quantiser: at most 2^N levels, each sample within half a step of
// the exact value the hold would have had, and the values before quantising are kept.
TEST(SignalChain, QuantisedSamples) {
    TSimulation sim;
    for (const int bits : {1, 3, 8, 16}) {
        for (const int signal : {sfSine, sfChirp, sfSawtooth}) {
            const TSimResult& r = sim.Run(Chain(signal, 7, {}, bits));
            ASSERT_EQ(r.Chain.Unquantised.size(), r.Samples.Values.size());
            std::set<double> levels(r.Samples.Values.begin(), r.Samples.Values.end());
            EXPECT_LE(levels.size(), std::size_t(1) << bits);
            for (std::size_t k = 0; k < r.Samples.Values.size(); ++k) {
                const double exact = SignalValue(signal, double(k) * 7);
                ASSERT_EQ(r.Chain.Unquantised[k], exact);
                ASSERT_LE(std::fabs(r.Samples.Values[k] - exact),
                          QuantiserStep(bits) / 2 * (1 + 1e-12));
            }
            // The held signal holds the quantised samples.
            EXPECT_EQ(r.Held[100], r.Samples.Values[std::size_t(r.Times[100] / 7)]);
        }
    }
    // Without a quantiser nothing is recorded.
    EXPECT_TRUE(sim.Run(Chain(sfSine, 7)).Chain.Unquantised.empty());
}

// Every window keeps the height of Sine's 4 MHz line (brought back by its coherent gain); the
// Hann window spreads it to 3 and 5 MHz at a quarter of its power.
TEST(SignalChain, WindowsKeepLineHeights) {
    TSimulation sim;
    for (int w = 0; w <= kLastWeightingWindow; ++w) {
        const auto window = TFastFourierWgtWin(w);
        const TSimResult& r = sim.Run(Chain(sfSine, 1, {}, 0, window));
        // The cosine windows have no leakage from the line's negative-frequency twin 8 lines
        // away; the others a little (at most 0.2 %).
        const bool cosineSum = window != fwTriangle && window != fwGauss && window != fwKaiser;
        const double tolerance = cosineSum ? 1e-9 : 0.002;
        EXPECT_NEAR(r.Spectrum[3].Power, 32768, 32768 * tolerance)
            << WindowName(window).toStdString();
        EXPECT_NEAR(r.MaxPower, r.Spectrum[3].Power, 1e-9 * r.MaxPower);
        ASSERT_TRUE(r.Strongest);
        EXPECT_EQ(r.Strongest->MHz, 4);
    }
    const TSimResult& hann = sim.Run(Chain(sfSine, 10, {}, 0, fwCos2));
    EXPECT_NEAR(hann.Spectrum[2].Power, 32768.0 / 4, 1e-6);
    EXPECT_NEAR(hann.Spectrum[4].Power, 32768.0 / 4, 1e-6);
    EXPECT_NEAR(hann.Spectrum[5].Power, 0, 1e-6);
    // The sawtooth's mean of 1 V does not leak into the lowest lines: its strongest line stays
    // the 4 MHz one under every window, as without one (the flat top spreads it evenly over
    // 3 to 5 MHz, where the 8 MHz harmonic's spread tips the balance to 5).
    for (int w = 0; w <= kLastWeightingWindow; ++w) {
        const TSimResult& saw = sim.Run(Chain(sfSawtooth, 150, {}, 0, TFastFourierWgtWin(w)));
        ASSERT_TRUE(saw.Strongest);
        EXPECT_NEAR(saw.Strongest->MHz, 4, w == fwFlatTop ? 1 : 0) << w;
        EXPECT_LT(saw.Spectrum[0].Power, 0.2 * saw.Spectrum[3].Power) << w;
    }
    // Kaiser's beta reaches the transform: a larger beta, a wider main lobe.
    TSimSettings narrow = Chain(sfSine, 10, {}, 0, fwKaiser);
    narrow.KaiserBeta = 2;
    const double low = sim.Run(narrow).Spectrum[4].Power;
    narrow.KaiserBeta = 12;
    EXPECT_GT(sim.Run(narrow).Spectrum[4].Power, 2 * low);
}

TEST(SignalChain, FilterIsKeptWhileOnlyThePeriodOrBitsChange) {
    TSimulation sim;
    const TFilterSettings f = Filter(fkBessel, 3, 20);
    sim.Run(Chain(sfChirp, 10, f));
    const std::vector<double> filtered = sim.Result().Chain.Filtered;
    sim.Run(Chain(sfChirp, 37, f, 6));
    EXPECT_EQ(sim.Result().Chain.Filtered, filtered);
    EXPECT_EQ(sim.SignalTransforms(), 1);
    // What a kept run shows is what a fresh run computes.
    TSimulation fresh;
    EXPECT_EQ(fresh.Run(Chain(sfChirp, 37, f, 6)).Held, sim.Result().Held);
    // A new filter filters again; no filter drops the filtered signal.
    sim.Run(Chain(sfChirp, 37, Filter(fkBessel, 3, 21)));
    EXPECT_NE(sim.Result().Chain.Filtered, filtered);
    sim.Run(Chain(sfChirp, 37));
    EXPECT_TRUE(sim.Result().Chain.Filtered.empty());
    EXPECT_EQ(sim.Result().Held, TSimulation().Run(Chain(sfChirp, 37)).Held);
}

TEST(SignalChain, ParametersOfARun) {
    TSimulation sim;
    TSimSettings s = Chain(sfSine, 126, Filter(fkButterworth, 4, 5), 8, fwKaiser);
    s.KaiserBeta = 6;
    const TRunData d = RunDataOf(sim.Run(s));
    const QByteArray csv = ParametersCsv(d.Parameters);
    EXPECT_TRUE(csv.startsWith("name,value\nsignal,Sine\nperiod_ns,126\n")) << csv.toStdString();
    for (const char* row :
         {"window,kaiser:6\n", "filter,butterworth:4:5\n", "bits,8\n", "resolution_v,0.0390625\n",
          "sqnr_db,49.92\n", "strongest_line_mhz,4\n", "alias_mhz,3.9365079365079367\n"})
        EXPECT_TRUE(csv.contains(row)) << row;
    const QByteArray plain = ParametersCsv(RunDataOf(sim.Run(Chain(sfSawtooth, 150))).Parameters);
    for (const char* row : {"window,rectangle\n", "filter,none\n", "bits,none\n",
                            "alias_mhz,2.666666666666667\n", "sampling_frequency_mhz,6.666"})
        EXPECT_TRUE(plain.contains(row)) << row;
    EXPECT_TRUE(plain.contains("frequency_mhz,4\namplitude_v,2\nformula,\n"))
        << plain.toStdString();
    // A signal beyond the five: its name, and the formula instead of frequency and amplitude.
    TSimSettings f;
    f.Signal = sfFormula;
    f.Formula = QStringLiteral("min(t,500)*0.01");
    const QByteArray typed = ParametersCsv(RunDataOf(sim.Run(f)).Parameters);
    EXPECT_TRUE(typed.startsWith("name,value\nsignal,Formula\n")) << typed.toStdString();
    EXPECT_TRUE(typed.contains("frequency_mhz,\namplitude_v,\nformula,\"min(t,500)*0.01\"\n"))
        << typed.toStdString();
    TSimSettings square;
    square.Signal = sfSquare;
    square.Frequency = 6.5;
    square.Amplitude = 2;
    const QByteArray sq = ParametersCsv(RunDataOf(sim.Run(square)).Parameters);
    EXPECT_TRUE(sq.contains("signal,Square\n") && sq.contains("frequency_mhz,6.5\namplitude_v,2\n"))
        << sq.toStdString();
    // Values with a comma or a quote are quoted.
    EXPECT_EQ(ParametersCsv({{"a", "x,\"y\""}}), QByteArray("name,value\na,\"x,\"\"y\"\"\"\n"));
}
