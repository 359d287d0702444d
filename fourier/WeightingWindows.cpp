#include "WeightingWindows.h"

#include <cmath>

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// The weight in extended precision; the caller rounds the weighted point to double once.
long double Weight(TFastFourierWgtWin window, int i, int n) {
    // x runs from (1 - n/2) / n up to exactly 1/2; n/2 is taken in floating point, so a block
    // of one point has x = 1/2.
    const long double x = (i - n / 2.0L) / n;
    switch (window) {
    case fwRectangle:
        return 1.0L;
    case fwTriangle: {
        // Points 1..n div 2 rise as 2i/n, and point n + 1 - i takes the weight of point i.
        // With n = 1 there is no such point and the single point keeps the weight 1.
        const int half = n / 2;
        if (i <= half) return 2.0L * i / n;
        const int mirror = n + 1 - i;
        if (mirror <= half) return 2.0L * mirror / n;
        return 1.0L;
    }
    case fwCos2: {
        const long double c = std::cos(kPi * x);
        return c * c;
    }
    case fwGauss: {
        // exp(-0.5 (2 * 3 * x)^2), evaluated in this order: 1 at the centre, exp(-4.5) at the
        // last point.
        const long double e = (i - n / 2.0L) * 3 / n * 2;
        return std::exp(e * e * -0.5L);
    }
    case fwHamming:
        return 0.543478261L + 0.456521739L * std::cos(2 * kPi * x);
    case fwBlackman:
        return 0.42659L + 0.49656L * std::cos(2 * kPi * x) + 0.076848L * std::cos(4 * kPi * x);
    case fwBlkmHarris:
        return 0.35875L + 0.48829L * std::cos(2 * kPi * x) + 0.14128L * std::cos(4 * kPi * x) +
               0.01168L * std::cos(6 * kPi * x);
    case fwBlkmNuttall:
        return 0.3635819L + 0.4891775L * std::cos(2 * kPi * x) +
               0.1365995L * std::cos(4 * kPi * x) + 0.0106411L * std::cos(6 * kPi * x);
    }
    return 1.0L; // a value outside the enumeration leaves the points unchanged
}

} // namespace

double WindowWeight(TFastFourierWgtWin window, int i, int n) {
    if (i < 1 || i > n) return 1.0;
    return static_cast<double>(Weight(window, i, n));
}

void ApplyWeightingWindow(double* data, int n, TFastFourierWgtWin window) {
    if (window == fwRectangle) return;
    for (int i = 1; i <= n; ++i) {
        const long double w = Weight(window, i, n);
        double* point = data + 2 * (i - 1);
        point[0] = static_cast<double>(point[0] * w);
        point[1] = static_cast<double>(point[1] * w);
    }
}
