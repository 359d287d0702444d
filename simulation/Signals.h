#pragma once
// The five test signals of the simulation and the sample-and-hold rule, as plain functions.
// Time is in nanoseconds, values in volts.

#include <QString>
#include <QStringList>

// Order of the signal list in the window: Sine, 3-Term Sine, Sawtooth, Sinc, Chirp. The
// Experiment window and the command line add Square and Triangle (4 MHz, 4 V) and a typed
// formula (SignalModel.h).
enum TSignalForm {
    sfSine = 0,
    sfThreeTermSine,
    sfSawtooth,
    sfSinc,
    sfChirp,
    sfSquare,
    sfTriangle,
    sfFormula
};
constexpr int kSignalCount = 5;

// The item texts of the main window's signal list, in index order.
QStringList SignalNames();

// Value of signal `form` (sfSine..sfTriangle) at time t; other indices give 0. Computed in
// extended precision and returned as a double.
double SignalValue(int form, double t);

// Sine and cosine in extended precision, fast for the arguments of the signals.
long double ExtendedSine(long double x);
long double ExtendedCosine(long double x);

// Time of grid point i (1..n) of the 1000 ns window: (i * 1000) / n, the product formed in 64-bit
// integer arithmetic (so that it cannot overflow for any point count), the division in extended
// precision.
double GridTime(int i, int n);

// The sampling instant whose value is held at time t for the sampling period p (ns): the largest
// multiple of p not above t (t / p truncated toward zero, times p).
double HeldInstant(double t, int p);

// HeldInstant for a sequence of times that never decreases, such as the grid times: it steps
// from one multiple of p to the next instead of dividing at every time, and gives exactly the
// values HeldInstant gives (times close to the next multiple, negative or far-off times, and a
// time below the previous one are handed to HeldInstant itself).
class THeldInstants {
public:
    explicit THeldInstants(int p) : fPeriod(p) {}
    double At(double t);

private:
    double Resync(double t);
    int fPeriod;
    double fLow = 0, fNext = -1; // current multiple of the period and the one after it
};
