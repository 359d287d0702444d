#include "simulation/SignalModel.h"

#include "simulation/Formula.h"
#include "simulation/Signals.h"
#include "simulation/Simulation.h"

#include <cmath>
#include <numbers>

namespace {

bool Chosen(double v) {
    return std::isfinite(v) && v > 0;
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
        // The chirp's frequency grows with t: scaling time by s scales its end frequency by s^2.
        fTimeScale = form == sfChirp ? std::sqrt(frequency / f0) : frequency / f0;
        fDesigned = false;
    }
    if (Chosen(amplitude) && amplitude != a0) {
        fGain = amplitude / a0;
        fDesigned = false;
    }
}

double TBuiltInSignal::operator()(double t) const {
    if (fDesigned) return SignalValue(fForm, t);
    double scaled;
    if (fForm == sfSinc) {
        // About the peak at 500 ns, which stays where it is (and keeps its exact value).
        const double d = t - 500;
        scaled = d == 0 ? 500 : 500 + d * fTimeScale;
    } else {
        scaled = t * fTimeScale;
    }
    return fGain * SignalValue(fForm, scaled);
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
