#include "simulation/SignalModel.h"

#include "simulation/Formula.h"
#include "simulation/Signals.h"
#include "simulation/Simulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool Chosen(double v) {
    return std::isfinite(v) && v > 0;
}

// How many times a rotation carries a sine before it is taken afresh from the library: its
// error grows by about 1e-16 per step.
constexpr int kRotationRun = 64;

// Adds amp * sin(a * t + b) (cos with cosine) at n evenly spaced times to out.
void AddWave(double a, double b, const double* times, int n, double amp, bool cosine, double* out) {
    if (n < 1) return;
    const double step = n > 1 ? (times[n - 1] - times[0]) / (n - 1) : 0;
    const double rc = std::cos(a * step), rs = std::sin(a * step);
    double c = 0, s = 0;
    for (int i = 0; i < n; ++i) {
        if (i % kRotationRun == 0) {
            const double x = a * times[i] + b;
            c = std::cos(x);
            s = std::sin(x);
        } else {
            const double nc = c * rc - s * rs;
            s = s * rc + c * rs;
            c = nc;
        }
        out[i] += amp * (cosine ? c : s);
    }
}

// Adds amp * sin(k * t^2) at n evenly spaced times to out: the angle from one time to the next
// grows by the same amount each time, so it is carried by a second rotation.
void AddChirp(double k, const double* times, int n, double amp, double* out) {
    if (n < 1) return;
    const double step = n > 1 ? (times[n - 1] - times[0]) / (n - 1) : 0;
    const double qc = std::cos(2 * k * step * step), qs = std::sin(2 * k * step * step);
    double c = 0, s = 0, rc = 1, rs = 0;
    for (int i = 0; i < n; ++i) {
        const double t = times[i];
        if (i % kRotationRun == 0) {
            c = std::cos(k * t * t);
            s = std::sin(k * t * t);
            // from t to t + step: k (2 t step + step^2)
            const double turn = k * step * (2 * t + step);
            rc = std::cos(turn);
            rs = std::sin(turn);
        } else {
            const double nc = c * rc - s * rs;
            s = s * rc + c * rs;
            c = nc;
            const double nrc = rc * qc - rs * qs;
            rs = rs * qc + rc * qs;
            rc = nrc;
        }
        out[i] += amp * s;
    }
}

} // namespace

QStringList AllSignalNames() {
    return SignalNames() << QStringLiteral("Square") << QStringLiteral("Triangle")
                         << QStringLiteral("Formula");
}

double DesignedFrequency(int form) {
    switch (form) {
    case sfSine:
    case sfSawtooth:
    case sfSquare:
    case sfTriangle:
        return 4;
    case sfThreeTermSine:
        return 2;
    case sfSinc:
        return 50 / std::numbers::pi; // sin(0.1 (t - 500)): 0.1 rad/ns
    case sfChirp:
        return 100 / std::numbers::pi; // sin(0.0001 t^2): 0.0002 t rad/ns at t = 1000 ns
    default:
        return 0;
    }
}

double DesignedAmplitude(int form) {
    switch (form) {
    case sfSine:
    case sfSinc:
    case sfChirp:
    case sfSquare:
    case sfTriangle:
        return 4;
    case sfThreeTermSine:
        return 5;
    case sfSawtooth:
        return 2;
    default:
        return 0;
    }
}

TBuiltInSignal::TBuiltInSignal(int form, double frequency, double amplitude) : fForm(form) {
    const double f0 = DesignedFrequency(form), a0 = DesignedAmplitude(form);
    if (f0 <= 0) return; // no built-in signal: SignalValue gives 0
    if (Chosen(frequency) && frequency != f0) {
        fTimeScale = frequency / f0;
        fDesigned = false;
    }
    if (Chosen(amplitude) && amplitude != a0) {
        fGain = amplitude / a0;
        fDesigned = false;
    }
}

double TBuiltInSignal::operator()(double t) const {
    if (fDesigned) return SignalValue(fForm, t);
    // The designed signals with time scaled, in double precision: a chosen signal has no
    // designed values to keep, and a sweep of its frequency computes it at every step.
    constexpr double kPi = std::numbers::pi;
    const double s = fTimeScale;
    double v;
    switch (fForm) {
    case sfSine:
        v = 4 * std::sin(kPi / 125 * s * t);
        break;
    case sfThreeTermSine: {
        const double w = kPi * 4 / 1000 * s * t;
        v = std::sin(w) + 2 * std::sin(4 * w) + 2 * std::cos(16 * w);
        break;
    }
    case sfSinc: {
        // About the peak at 500 ns, which stays where it is and keeps its value.
        const double d = t - 500;
        const double x = 0.1 * s * d;
        v = d == 0 ? 4 : 4 * std::sin(x) / x;
        break;
    }
    case sfChirp:
        // The frequency grows with t: its end frequency scales with s when 0.0001 does.
        v = 4 * std::sin(0.0001 * s * t * t);
        break;
    default:
        v = SignalValue(fForm, t * s);
        break;
    }
    return fGain * v;
}

void TBuiltInSignal::Fill(const double* times, int n, double* out) const {
    constexpr double kPi = std::numbers::pi;
    const double s = fTimeScale, g = fGain;
    if (fDesigned || fForm < sfSine || fForm > sfChirp || fForm == sfSawtooth) {
        for (int i = 0; i < n; ++i) out[i] = (*this)(times[i]);
        return;
    }
    std::fill(out, out + n, 0.0);
    switch (fForm) {
    case sfSine:
        AddWave(kPi / 125 * s, 0, times, n, 4 * g, false, out);
        break;
    case sfThreeTermSine: {
        const double w = kPi * 4 / 1000 * s;
        AddWave(w, 0, times, n, g, false, out);
        AddWave(4 * w, 0, times, n, 2 * g, false, out);
        AddWave(16 * w, 0, times, n, 2 * g, true, out);
        break;
    }
    case sfSinc: {
        const double b = 0.1 * s;
        AddWave(b, -500 * b, times, n, 4 * g, false, out);
        for (int i = 0; i < n; ++i) {
            const double d = times[i] - 500;
            const double x = b * d;
            // Near the peak the sine of a small x is taken directly: divided by x, the
            // rotation's small error would grow.
            out[i] = d == 0 ? 4 * g : std::fabs(x) < 1 ? 4 * g * std::sin(x) / x : out[i] / x;
        }
        break;
    }
    case sfChirp:
        AddChirp(0.0001 * s, times, n, 4 * g, out);
        break;
    default:
        break;
    }
}

TSignalFunction SignalFunctionOf(const TSimSettings& settings) {
    if (settings.Signal == sfFormula) {
        auto formula = std::make_shared<TFormula>();
        if (formula->Compile(settings.Formula)) return [](double) { return 0.0; };
        return [formula](double t) {
            const double v = formula->Value(t);
            return std::isfinite(v) && std::fabs(v) <= TFormula::kMaxVolts ? v : 0.0;
        };
    }
    const TBuiltInSignal signal(settings.Signal, settings.Frequency, settings.Amplitude);
    return [signal](double t) { return signal(t); };
}

double EffectiveFrequency(const TSimSettings& settings) {
    return Chosen(settings.Frequency) ? settings.Frequency : DesignedFrequency(settings.Signal);
}

double EffectiveAmplitude(const TSimSettings& settings) {
    return Chosen(settings.Amplitude) ? settings.Amplitude : DesignedAmplitude(settings.Signal);
}
