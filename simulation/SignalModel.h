#pragma once
// The signal of a run with its parameters: one of the built-in signals at a chosen frequency
// and amplitude, or a typed formula. The designed signals are the built-in ones at their own
// frequency and amplitude, and give exactly SignalValue()'s values.
//
// Frequencies are in MHz, amplitudes in volts, times in nanoseconds.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct TSimSettings;
class TFormula;

// Signals of the Experiment window and the command line: the five of the main window, then
// "Square", "Triangle" and "Formula" (TSignalForm order).
constexpr int kAllSignalCount = 8;
QStringList AllSignalNames();

// The frequency a built-in signal is set by: its first line for Sine (4), 3-Term Sine (2),
// Sawtooth (4), Square (4) and Triangle (4); the band edge of Sinc (0.1 rad/ns, 50/pi MHz); the
// frequency Chirp reaches at 1000 ns (100/pi MHz). 0 for a formula or an unknown signal.
double DesignedFrequency(int form);
// The amplitude a built-in signal is set by: the peak of Sine, Sinc, Chirp, Square and Triangle
// (4), the top of the Sawtooth's ramp (2), the three amplitudes of 3-Term Sine added (5).
// 0 for a formula or an unknown signal.
double DesignedAmplitude(int form);

// Ranges of the frequency and amplitude a user may choose.
constexpr double kMinFrequency = 0.01, kMaxFrequency = 500;
constexpr double kMinAmplitude = 0.001, kMaxAmplitude = 100;

// A built-in signal at frequency and amplitude; a value of 0 (or one that is not a positive
// finite number) stands for the designed one. The signal is scaled in time so that the
// frequency it is set by moves to the chosen one (Sinc about its peak at 500 ns, Chirp so that
// it still starts at 0 MHz) and in value by amplitude / DesignedAmplitude.
class TBuiltInSignal {
public:
    TBuiltInSignal(int form, double frequency, double amplitude);
    double operator()(double t) const;
    // The values at n evenly spaced times (times[i] = times[0] + i * step), written to out:
    // operator()'s values to within about 1e-11 V. The sines of a chosen frequency are carried
    // from one time to the next by a rotation, taken afresh every 64 times, which costs a few
    // multiplications instead of a sine per time.
    void Fill(const double* times, int n, double* out) const;
    // Whether this is the designed signal (its values are SignalValue()'s, bit for bit).
    bool Designed() const { return fDesigned; }

private:
    int fForm;
    double fTimeScale = 1; // chosen / designed frequency
    double fGain = 1;
    bool fDesigned = true;
};

// The value at time t (ns) of the signal that settings describe: a built-in signal at the
// settings' frequency and amplitude, or the settings' formula (0 where the formula cannot be
// compiled or gives no finite value). Each call of the returned function may be made from any
// one thread at a time: a function that evaluates a formula owns its compiled copy and must
// not be called from two threads at once (take one function per thread).
using TSignalFunction = std::function<double(double t)>;
TSignalFunction SignalFunctionOf(const TSimSettings& settings);

// The effective frequency and amplitude of settings as the window shows them: the chosen ones,
// or the designed ones where the settings leave them at 0.
double EffectiveFrequency(const TSimSettings& settings);
double EffectiveAmplitude(const TSimSettings& settings);
