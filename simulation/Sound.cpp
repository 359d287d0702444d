#include "simulation/Sound.h"

#include "simulation/Quantiser.h"
#include "simulation/Signals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

// Half-length (ns) of the decimation low-pass: 129 taps at 1 ns. With the Kaiser window below,
// it passes 0 .. 20 kHz and stops everything above 28 kHz by about 80 dB, so what reaches 48 kHz
// folds back only into 20 .. 24 kHz, where nobody hears it.
constexpr int kDecimationHalf = 64;
// Zero crossings of the reconstruction's sinc on each side of its centre: 64 samples take part
// in every output sample, and the response falls from pass to stop within about 0.08 fs around
// fs/2.
constexpr int kSincZeroCrossings = 64;
constexpr double kKaiserBeta = 8;

// The level: the original's largest swing is played at this fraction of full scale; swings
// below kQuietVolts are played proportionally quieter.
constexpr double kLevel = 0.5;
constexpr double kQuietVolts = 1;
// The soft limiter is linear up to kKnee and approaches full scale above it.
constexpr float kKnee = 0.8f;
constexpr float kLimitCeiling = 32767.0f / 32768.0f;
// Span (ns) over which a voice measures the signal's mean and swing: 100 ms of sound.
constexpr int kMeasureNs = kSoundVirtualRate / 10;
// Corner of the DC tracker (Hz): far below any tone the program plays.
constexpr double kDcCornerHz = 2;
// Time constant of the volume glide (s).
constexpr double kVolumeGlide = 0.005;
// Fade-out at the end of a rendered sound (samples, 10 ms).
constexpr int kEndFade = kSoundRate / 100;

double Sinc(double x) {
    if (x == 0) return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// The modified Bessel function I0 by its power series, sum of ((x/2)^k / k!)^2: for the
// arguments of the window (up to kKaiserBeta) it converges to double precision within 30 terms,
// many times faster than the library's general routine.
double BesselI0(double x) {
    const double q = x * x / 4;
    double term = 1, sum = 1;
    for (int k = 1; k < 60 && term > sum * 1e-17; ++k) {
        term *= q / (double(k) * k);
        sum += term;
    }
    return sum;
}

// Kaiser window at x in -1..1.
double Kaiser(double x) {
    const double r = 1 - x * x;
    if (r <= 0) return 0;
    static const double norm = 1 / BesselI0(kKaiserBeta);
    return BesselI0(kKaiserBeta * std::sqrt(r)) * norm;
}

// A low-pass with cut-off fc (cycles per ns) at the whole nanoseconds -half..half, scaled to
// the total gain `total`.
std::vector<double> LowPass(double fc, int half, double total) {
    std::vector<double> g(std::size_t(2 * half + 1));
    double sum = 0;
    for (std::size_t j = 0; j < g.size(); ++j) {
        const double m = double(j) - half;
        const double v = 2 * fc * Sinc(2 * fc * m) * Kaiser(m / (half + 1));
        g[j] = v;
        sum += v;
    }
    for (double& v : g) v *= total / sum;
    return g;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

float Limit(float y) {
    const float a = std::fabs(y);
    if (a <= kKnee) return y;
    const float l =
        std::min(kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee)), kLimitCeiling);
    return std::copysign(l, y);
}

} // namespace

QString SoundChoiceName(TSoundChoice choice) {
    switch (choice) {
    case scOriginal:
        return QStringLiteral("original");
    case scReconstructed:
        return QStringLiteral("reconstructed");
    default:
        return QStringLiteral("sampled");
    }
}

std::optional<TSoundChoice> SoundChoiceFromName(const QString& name) {
    const QString n = name.trimmed();
    for (TSoundChoice c : {scOriginal, scSampled, scReconstructed})
        if (n.compare(SoundChoiceName(c), Qt::CaseInsensitive) == 0) return c;
    return std::nullopt;
}

TSoundSource SignalSoundSource(int form) {
    static constexpr std::array<double, kSignalCount> repeat = {250, 500, 250, kSoundCourseNs,
                                                                kSoundCourseNs};
    if (form < 0 || form >= kSignalCount) return {[](double) { return 0.0; }, 0};
    return {[form](double t) { return SignalValue(form, t); }, repeat[std::size_t(form)]};
}

// ---------------------------------------------------------------- one voice

// The sound of one setting: samples x[n] taken every fStep ns, weighted by the kernel, with
// the mean removed and the level applied. Starts at output sample k0 (time 4 k0 ns).
class TSoundVoice {
public:
    TSoundVoice(const TSoundSettings& s, std::int64_t k0);
    void Generate(float* out, int count);

private:
    double Evaluate(double t) const;
    double ValueAt(std::int64_t t) const;
    // The sample x[n] at t = n fStep: the signal, behind the filter and the quantiser when the
    // chain is on.
    double SampleAt(std::int64_t t);
    double FilteredAt(std::int64_t t);
    void Measure();

    TSoundSource fSource;
    // A signal that repeats after a whole number of ns is evaluated once per ns of its period:
    // the signals are costly to compute (extended precision), and the sound needs up to 192000
    // values a second.
    std::vector<double> fTable;
    int fStep = 1; // ns between the samples x[n]
    // The kernel g over fKernelLow..fKernelHigh ns, by phase: the samples that meet an output
    // sample lie fStep ns apart on the kernel, and the phase (where the first of them falls)
    // repeats; each phase keeps its fTaps weights side by side, the last ones zero where a
    // phase has fewer, so the sum runs over contiguous memory whatever the period.
    std::vector<double> fKernel;
    int fKernelLow = 0, fKernelHigh = 0, fTaps = 0;
    std::vector<double> fX; // samples fXBase, fXBase + 1, ...
    std::int64_t fXBase = 0;
    std::int64_t fK; // next output sample
    // The anti-aliasing filter at one step a ns (1000 MHz), run forwards in time: its sections'
    // state and the time of the next value it takes. Asked for an earlier time, it starts again
    // at rest kFilterSettleNs before it.
    std::vector<TBiquad> fFilter;
    std::vector<std::array<double, 2>> fFilterState;
    std::int64_t fFilterNext = 0;
    double fFiltered = 0;
    std::int64_t fFilterSettle = 0;
    bool fFilterStarted = false;
    int fBits = 0;
    double fMean = 0, fGain = 0; // DC tracker state and level
    double fDcRate = 0;
};

// Longest period kept as a table (ns; 2 MB).
constexpr double kMaxTable = 262144;
// How long the filter runs before the first sample it gives: many times its slowest time
// constant (five cut-off periods), at least 20 us, at most 200 us.
std::int64_t FilterSettleNs(const TFilterSettings& filter) {
    const double ns = 5000.0 / std::max(filter.CutoffMHz, 1e-3);
    return std::int64_t(std::clamp(ns, 20000.0, 200000.0));
}

TSoundVoice::TSoundVoice(const TSoundSettings& s, std::int64_t k0) : fSource(s.Source), fK(k0) {
    if (!fSource.Value) fSource.Value = [](double) { return 0.0; };
    // The original is the signal itself; the chain shapes only what the sampler takes.
    if (s.Choice != scOriginal) {
        fFilter = DesignLowpass(s.Filter, 1000);
        fFilterState.assign(fFilter.size(), {0.0, 0.0});
        fFilterSettle = FilterSettleNs(s.Filter);
        fBits = QuantiserStep(s.Bits) > 0 ? s.Bits : 0;
    }
    if (!(fSource.RepeatNs > 0) || !std::isfinite(fSource.RepeatNs)) fSource.RepeatNs = 0;
    const double r = fSource.RepeatNs;
    if (r > 0 && r <= kMaxTable && r == std::floor(r)) {
        fTable.resize(std::size_t(r));
        for (std::size_t i = 0; i < fTable.size(); ++i) fTable[i] = Evaluate(double(i));
    }
    const int p = std::max(1, s.Period);
    std::vector<double> g;
    switch (s.Choice) {
    case scOriginal:
        fStep = 1;
        g = LowPass(0.125, kDecimationHalf, 1);
        fKernelLow = -kDecimationHalf;
        break;
    case scReconstructed: {
        // The ideal reconstruction passes everything below fs/2; where that lies above what
        // 48 kHz carries, the same kernel is also the decimation low-pass.
        fStep = p;
        const double fc = std::min(0.5 / p, 0.125);
        const int half = std::max(kSincZeroCrossings * p, kDecimationHalf);
        g = LowPass(fc, half, p);
        fKernelLow = -half;
        break;
    }
    default: {
        // Held for p ns: the decimation low-pass summed over the p nanoseconds a sample lasts.
        fStep = p;
        const std::vector<double> d = LowPass(0.125, kDecimationHalf, 1);
        const auto dn = std::int64_t(d.size());
        g.assign(d.size() + std::size_t(p - 1), 0.0);
        double run = 0; // the sum of d over m - p + 1 .. m
        for (std::int64_t m = 0; m < std::int64_t(g.size()); ++m) {
            if (m < dn) run += d[std::size_t(m)];
            if (m - p >= 0 && m - p < dn) run -= d[std::size_t(m - p)];
            g[std::size_t(m)] = run;
        }
        fKernelLow = -kDecimationHalf;
        break;
    }
    }
    fKernelHigh = fKernelLow + int(g.size()) - 1;
    // Phase f holds g(fKernelHigh - f - m fStep) for m = 0, 1, ...
    const int len = int(g.size());
    fTaps = (len + fStep - 1) / fStep;
    fKernel.assign(std::size_t(fStep) * std::size_t(fTaps), 0.0);
    for (int f = 0; f < fStep; ++f)
        for (int m = 0, j = f; j < len; ++m, j += fStep)
            fKernel[std::size_t(f) * std::size_t(fTaps) + std::size_t(m)] =
                g[std::size_t(len - 1 - j)];
    fDcRate = 1 - std::exp(-2 * std::numbers::pi * kDcCornerHz / kSoundRate);
    fXBase = FloorDiv(fK * kSoundNsPerSample - fKernelHigh, fStep) - 1;
    Measure();
}

double TSoundVoice::Evaluate(double t) const {
    const double r = fSource.RepeatNs;
    if (r > 0) {
        t = std::fmod(t, r);
        if (t < 0) t += r;
    } else if (t < 0) {
        return 0; // a signal that does not repeat starts at 0
    }
    const double v = fSource.Value(t);
    return std::isfinite(v) ? v : 0;
}

double TSoundVoice::ValueAt(std::int64_t t) const {
    if (fTable.empty()) return Evaluate(double(t));
    const auto r = std::int64_t(fTable.size());
    std::int64_t i = t % r;
    if (i < 0) i += r;
    return fTable[std::size_t(i)];
}

double TSoundVoice::FilteredAt(std::int64_t t) {
    if (!fFilterStarted || t < fFilterNext - 1) {
        // From rest, long enough before t that the start has died away.
        fFilterNext = t - fFilterSettle;
        for (auto& z : fFilterState) z = {0.0, 0.0};
        fFilterStarted = true;
    }
    while (fFilterNext <= t) {
        double v = ValueAt(fFilterNext++);
        // Transposed direct form II, as FilterInPlace runs the sections.
        for (std::size_t i = 0; i < fFilter.size(); ++i) {
            const TBiquad& b = fFilter[i];
            std::array<double, 2>& z = fFilterState[i];
            const double y = b.B0 * v + z[0];
            z[0] = b.B1 * v - b.A1 * y + z[1];
            z[1] = b.B2 * v - b.A2 * y;
            v = y;
        }
        fFiltered = v;
    }
    return fFiltered;
}

double TSoundVoice::SampleAt(std::int64_t t) {
    double v = fFilter.empty() ? ValueAt(t) : FilteredAt(t);
    if (fBits > 0) v = Quantise(v, fBits);
    return v;
}

void TSoundVoice::Measure() {
    // The original's mean and largest swing set the level, for all three choices alike: over
    // one period where it is kept as a table, else over the next 100 ms (whole repeats where
    // the signal repeats).
    const std::int64_t t0 = fK * kSoundNsPerSample;
    std::int64_t span = std::int64_t(fTable.size());
    if (fTable.empty()) {
        double d = kMeasureNs;
        const double r = fSource.RepeatNs;
        if (r > 0 && r <= d) d = r * std::floor(d / r);
        span = std::max<std::int64_t>(1, std::int64_t(d));
    }
    std::vector<double> v(static_cast<std::size_t>(span));
    double sum = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i] = fTable.empty() ? ValueAt(t0 + std::int64_t(i)) : fTable[i];
        sum += v[i];
    }
    const double mean = sum / double(v.size());
    double swing = 0;
    for (double x : v) swing = std::max(swing, std::fabs(x - mean));
    fGain = kLevel / std::max(swing, kQuietVolts);
    // This voice's own mean: that of its samples (the original's when it samples every ns).
    // Over a period of r ns, samples every p ns meet the multiples of gcd(p, r) equally often.
    if (fStep == 1) {
        fMean = mean;
        return;
    }
    double s = 0;
    std::int64_t count = 0;
    if (!fTable.empty()) {
        const std::int64_t g = std::gcd(std::int64_t(fStep), span);
        for (std::int64_t t = 0; t < span; t += g, ++count) s += fTable[std::size_t(t)];
    } else {
        const std::int64_t n0 = FloorDiv(t0, fStep);
        count = std::max<std::int64_t>(1, span / fStep);
        for (std::int64_t n = 0; n < count; ++n) s += ValueAt((n0 + n) * fStep);
    }
    fMean = s / double(count);
}

void TSoundVoice::Generate(float* out, int count) {
    const int taps = fTaps;
    for (int i = 0; i < count; ++i, ++fK) {
        const std::int64_t t = fK * kSoundNsPerSample;
        // The samples n with fKernelLow <= t - n fStep <= fKernelHigh, from the first on.
        const std::int64_t n0 = -FloorDiv(fKernelHigh - t, fStep);
        if (n0 - fXBase > 4096) {
            fX.erase(fX.begin(), fX.begin() + (n0 - fXBase));
            fXBase = n0;
        }
        while (fXBase + std::int64_t(fX.size()) < n0 + taps)
            fX.push_back(SampleAt((fXBase + std::int64_t(fX.size())) * fStep));
        const double* x = fX.data() + (n0 - fXBase);
        const double* k = fKernel.data() + std::size_t(fKernelHigh - t + n0 * fStep) * taps;
        // Four sums, so that the additions do not wait for each other.
        double a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        int m = 0;
        for (; m + 4 <= taps; m += 4) {
            a0 += x[m] * k[m];
            a1 += x[m + 1] * k[m + 1];
            a2 += x[m + 2] * k[m + 2];
            a3 += x[m + 3] * k[m + 3];
        }
        for (; m < taps; ++m) a0 += x[m] * k[m];
        const double acc = (a0 + a1) + (a2 + a3);
        fMean += fDcRate * (acc - fMean);
        out[i] = float((acc - fMean) * fGain);
    }
}

// ---------------------------------------------------------------- generator

TSoundGenerator::TSoundGenerator() = default;
TSoundGenerator::~TSoundGenerator() = default;

bool TSoundGenerator::HasSettings() const {
    return fCurrent != nullptr;
}

void TSoundGenerator::SetSettings(const TSoundSettings& settings) {
    if (!fCurrent) {
        // The start fades in from silence.
        fCurrent = std::make_unique<TSoundVoice>(settings, fPosition);
        fFadePos = 0;
        return;
    }
    fPending = std::make_unique<TSoundSettings>(settings);
    if (fFadePos >= kFadeSamples) StartFade();
}

void TSoundGenerator::StartFade() {
    fOld = std::move(fCurrent);
    fCurrent = std::make_unique<TSoundVoice>(*fPending, fPosition);
    fPending.reset();
    fFadePos = 0;
}

void TSoundGenerator::SetVolume(double volume) {
    fVolumeTarget = std::clamp(std::isfinite(volume) ? volume : 0.0, 0.0, 1.0);
    if (!fCurrent) fVolume = fVolumeTarget;
}

void TSoundGenerator::Generate(std::span<float> out) {
    if (!fCurrent) {
        std::fill(out.begin(), out.end(), 0.0f);
        fPosition += std::int64_t(out.size());
        return;
    }
    const double glide = 1 - std::exp(-1.0 / (kVolumeGlide * kSoundRate));
    std::size_t done = 0;
    while (done < out.size()) {
        float* dst = out.data() + done;
        const std::size_t left = out.size() - done;
        if (fFadePos < kFadeSamples) {
            const int chunk =
                int(std::min<std::size_t>(left, std::size_t(kFadeSamples - fFadePos)));
            fCurrent->Generate(dst, chunk);
            if (fOld) {
                fScratch.resize(std::size_t(chunk));
                fOld->Generate(fScratch.data(), chunk);
            }
            for (int i = 0; i < chunk; ++i) {
                // Raised cosine: the two weights add up to one at every sample.
                const double w =
                    0.5 - 0.5 * std::cos(std::numbers::pi * (fFadePos + i + 1) / kFadeSamples);
                const double old = fOld ? fScratch[std::size_t(i)] : 0.0;
                dst[i] = float(w * dst[i] + (1 - w) * old);
            }
            fFadePos += chunk;
            done += std::size_t(chunk);
            if (fFadePos >= kFadeSamples) {
                fOld.reset();
                if (fPending) StartFade();
            }
        } else {
            fCurrent->Generate(dst, int(left));
            done = out.size();
        }
    }
    for (float& y : out) {
        fVolume += glide * (fVolumeTarget - fVolume);
        y = float(Limit(y) * fVolume);
    }
    fPosition += std::int64_t(out.size());
}

void TSoundGenerator::Generate(std::span<std::int16_t> out) {
    fScratch16.resize(out.size());
    Generate(std::span<float>(fScratch16));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::int16_t(std::lrint(fScratch16[i] * 32767.0f));
}

std::vector<std::int16_t> RenderSound(const TSoundSettings& settings, std::int64_t samples) {
    std::vector<float> f(std::size_t(std::max<std::int64_t>(0, samples)));
    TSoundGenerator g;
    g.SetSettings(settings);
    // In blocks, as playback asks for them.
    constexpr std::size_t kBlock = 4096;
    for (std::size_t i = 0; i < f.size(); i += kBlock)
        g.Generate(std::span<float>(f.data() + i, std::min(kBlock, f.size() - i)));
    const std::size_t fade = std::min<std::size_t>(kEndFade, f.size());
    for (std::size_t i = 0; i < fade; ++i)
        f[f.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / kEndFade));
    std::vector<std::int16_t> out(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) out[i] = std::int16_t(std::lrint(f[i] * 32767.0f));
    return out;
}
