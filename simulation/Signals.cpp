#include "simulation/Signals.h"

#include <cmath>
#include <cstdint>

namespace {
constexpr long double kPi = 3.141592653589793238462643383279502884L;

// pi/2 in three pieces of 33 bits each plus a tail: k * piece is exact for the small k of our
// arguments, so the reduced argument keeps the full extended precision.
constexpr long double kPio2_1 = 1.57079632673412561417e+00L;
constexpr long double kPio2_2 = 6.07710050630396597660e-11L;
constexpr long double kPio2_3 = 2.02226624871116645580e-21L;
constexpr long double kPio2_3t = 8.47842766036889956997e-32L;
constexpr long double kTwoOverPi = 0.636619772367581343075535053490057448L;

// Sine (cosine when cosine is set) in extended precision. The library's extended sine reduces
// every argument above pi/4 with a slow multi-precision method; the arguments of the test
// signals stay below a few thousand, where this three-piece reduction is exact to the last bit
// and many times faster. Larger arguments go to the library.
long double ExtSinCos(long double x, bool cosine) {
    if (!(std::fabs(x) < 1e6L)) return cosine ? std::cos(x) : std::sin(x);
    const long double k = std::nearbyint(x * kTwoOverPi);
    const long double r = (((x - k * kPio2_1) - k * kPio2_2) - k * kPio2_3) - k * kPio2_3t;
    // k is a whole number well inside 64 bits; its remainder by 4 picks the quadrant.
    const int quadrant = int((static_cast<long long>(k) % 4 + 4 + (cosine ? 1 : 0)) % 4);
    switch (quadrant) {
    case 0:
        return std::sin(r);
    case 1:
        return std::cos(r);
    case 2:
        return -std::sin(r);
    default:
        return -std::cos(r);
    }
}

long double ExtSin(long double x) {
    return ExtSinCos(x, false);
}
long double ExtCos(long double x) {
    return ExtSinCos(x, true);
}

// The fraction of a period that has passed at time x of a 4 MHz wave (period 250 ns), 0..1.
// A time of a whole number of half periods gives exactly 0 or 0.5.
long double PhaseOf4MHz(long double x) {
    const long double cycles = x / 250.0L;
    return cycles - std::floor(cycles);
}
} // namespace

QStringList SignalNames() {
    return {QStringLiteral("Sine"), QStringLiteral("3-Term Sine"), QStringLiteral("Sawtooth"),
            QStringLiteral("Sinc"), QStringLiteral("Chirp")};
}

double SignalValue(int form, double t) {
    const long double x = t;
    switch (form) {
    case sfSine:
        return double(4.0L * ExtSin(kPi * x / 125.0L));
    case sfThreeTermSine:
        // 2 MHz and 8 MHz sines and a 32 MHz cosine, summed in that order
        return double(ExtSin(kPi * x * 4.0L / 1000.0L) + 2.0L * ExtSin(kPi * x * 16.0L / 1000.0L) +
                      2.0L * ExtCos(kPi * x * 64.0L / 1000.0L));
    case sfSawtooth: {
        // round() ties to the even integer: 62.5 gives 62, 187.5 gives 188
        const std::int64_t r = std::llrint(x);
        return double(static_cast<long double>(r % 250) * 0.008L);
    }
    case sfSinc: {
        // The difference is rounded to a double before the test, so every time that lands on
        // 500 exactly takes the limit value 4 instead of dividing by zero.
        const double d = double(x - 500.0L);
        if (d == 0.0) return 4.0;
        const long double ld = d;
        return double(4.0L * ExtSin(0.1L * ld) / 0.1L / ld);
    }
    case sfChirp:
        return double(4.0L * std::sin(0.0001L * x * x));
    case sfSquare:
        // +4 V for the first half of each period, -4 V for the second
        return PhaseOf4MHz(x) < 0.5L ? 4.0 : -4.0;
    case sfTriangle: {
        // Shaped like the sine: 0 at the start, +4 V at a quarter period, -4 V at three quarters
        const long double u = PhaseOf4MHz(x);
        const long double v = u < 0.25L ? 4.0L * u : u < 0.75L ? 2.0L - 4.0L * u : 4.0L * u - 4.0L;
        return double(4.0L * v);
    }
    default:
        return 0.0;
    }
}

long double ExtendedSine(long double x) {
    return ExtSin(x);
}
long double ExtendedCosine(long double x) {
    return ExtCos(x);
}

double GridTime(int i, int n) {
    // The product is formed in integer arithmetic, wide enough for every int point index.
    const std::int64_t product = std::int64_t(i) * 1000;
    return double(static_cast<long double>(product) / n);
}

double HeldInstant(double t, int p) {
    if (p <= 0) return t;
    return double(std::trunc(static_cast<long double>(t) / p) * p);
}

double THeldInstants::Resync(double t) {
    const double ts = HeldInstant(t, fPeriod);
    fLow = ts;
    fNext = ts + fPeriod;
    return ts;
}

double THeldInstants::At(double t) {
    // Multiples of the period are whole numbers, exact in a double far beyond these bounds.
    if (fPeriod <= 0 || !(t >= 0) || !(t < 1e12)) return HeldInstant(t, fPeriod);
    if (!(t >= fLow) || fNext < 0) return Resync(t);
    while (t >= fNext) {
        fLow = fNext;
        fNext += fPeriod;
    }
    // Just below the next multiple the extended-precision quotient decides; everywhere else
    // t / p lies clearly between two whole numbers and truncates to fLow / p.
    if (fNext - t <= fNext * 1e-12) return Resync(t);
    return fLow;
}
