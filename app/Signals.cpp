#include "Signals.h"

#include <cmath>
#include <cstdint>

namespace {
constexpr long double kPi = 3.141592653589793238462643383279502884L;
}

QStringList SignalNames() {
    return {QStringLiteral("Sine"), QStringLiteral("3-Term Sine"), QStringLiteral("Sawtooth"),
            QStringLiteral("Sinc"), QStringLiteral("Chirp")};
}

double SignalValue(int form, double t) {
    const long double x = t;
    switch (form) {
    case sfSine:
        return double(4.0L * std::sin(kPi * x / 125.0L));
    case sfThreeTermSine:
        // 2 MHz and 8 MHz sines and a 32 MHz cosine, summed in that order
        return double(std::sin(kPi * x * 4.0L / 1000.0L) +
                      2.0L * std::sin(kPi * x * 16.0L / 1000.0L) +
                      2.0L * std::cos(kPi * x * 64.0L / 1000.0L));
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
        return double(4.0L * std::sin(0.1L * ld) / 0.1L / ld);
    }
    case sfChirp:
        return double(4.0L * std::sin(0.0001L * x * x));
    default:
        return 0.0;
    }
}

double GridTime(int i, int n) {
    // The product is formed in integer arithmetic, the division in floating point.
    const std::int32_t product = i * 1000;
    return double(static_cast<long double>(product) / n);
}

double HeldInstant(double t, int p) {
    if (p <= 0) return t;
    return double(std::trunc(static_cast<long double>(t) / p) * p);
}
