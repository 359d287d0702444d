#include "WeightingWindows.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Flat-top coefficients, written about the centre like the other cosine windows (all added).
constexpr long double kFlatTop[5] = {0.21557895L, 0.41663158L, 0.277263158L, 0.083578947L,
                                     0.006947368L};

// I0(beta sqrt(1 - (2x)^2)) / I0(beta): 1 at the centre, 1 / I0(beta) at the last point.
long double KaiserWeight(long double x, double beta) {
    const long double r = 2 * x;
    const long double arg = beta * std::sqrt(std::max(0.0L, 1 - r * r));
    return std::cyl_bessel_i(0.0L, arg) / std::cyl_bessel_i(0.0L, static_cast<long double>(beta));
}

// The weight in extended precision; the caller rounds the weighted point to double once.
long double Weight(TFastFourierWgtWin window, int i, int n, double kaiserBeta) {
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
    case fwKaiser:
        return KaiserWeight(x, kaiserBeta);
    case fwFlatTop: {
        long double w = kFlatTop[0];
        for (int k = 1; k <= 4; ++k) w += kFlatTop[k] * std::cos(2 * k * kPi * x);
        return w;
    }
    }
    return 1.0L; // a value outside the enumeration leaves the points unchanged
}

} // namespace

double WindowWeight(TFastFourierWgtWin window, int i, int n, double kaiserBeta) {
    if (i < 1 || i > n) return 1.0;
    return static_cast<double>(Weight(window, i, n, kaiserBeta));
}

double WindowCoherentGain(TFastFourierWgtWin window, int n, double kaiserBeta) {
    if (n < 1 || window == fwRectangle) return 1.0;
    long double sum = 0;
    for (int i = 1; i <= n; ++i) sum += Weight(window, i, n, kaiserBeta);
    return static_cast<double>(sum / n);
}

namespace {

// Sum of the cosine terms a0 + a1 cos(2 pi x) + a2 cos(4 pi x) + a3 cos(6 pi x), with the
// multiples of the angle from cos 2a = 2 cos^2 a - 1 and cos 3a = cos a (2 cos 2a - 1).
struct TCosineSum {
    long double a0, a1, a2, a3;
    long double operator()(long double c1) const {
        const long double c2 = 2 * c1 * c1 - 1;
        const long double c3 = c1 * (2 * c2 - 1);
        return a0 + a1 * c1 + a2 * c2 + a3 * c3;
    }
};

inline void WeightPoint(double* data, int i, long double w) {
    double* point = data + 2 * (i - 1);
    point[0] = static_cast<double>(point[0] * w);
    point[1] = static_cast<double>(point[1] * w);
}

// Applies a window of the form f(cos(2 pi x_i)). The angle 2 pi x_i advances by 2 pi / n from
// point to point, so its cosine comes from the rotation recurrence in extended precision
// instead of a library cosine per point; the recurrence restarts from a direct sine pair every
// kRestart points so its rounding errors cannot pile up in long blocks.
template <class F> void ApplyCosineWindow(double* data, int n, F weight) {
    constexpr int kRestart = 1024;
    const long double step = 2 * kPi / n;
    const long double s = std::sin(step / 2);
    const long double dpr = -2 * s * s; // cos(step) - 1, without cancellation
    const long double dpi = std::sin(step);
    long double c = 0, sn = 0;
    for (int i = 1; i <= n; ++i) {
        if ((i - 1) % kRestart == 0) {
            const long double angle = 2 * kPi * ((i - n / 2.0L) / n);
            c = std::cos(angle);
            sn = std::sin(angle);
        }
        WeightPoint(data, i, weight(c));
        const long double previous = c;
        c = c + c * dpr - sn * dpi;
        sn = sn + sn * dpr + previous * dpi;
    }
}

} // namespace

void ApplyWeightingWindow(double* data, int n, TFastFourierWgtWin window, double kaiserBeta) {
    switch (window) {
    case fwRectangle:
        return;
    case fwCos2: // cos^2(pi x) = (1 + cos(2 pi x)) / 2
        ApplyCosineWindow(data, n, [](long double c1) { return (1 + c1) / 2; });
        return;
    case fwHamming:
        ApplyCosineWindow(data, n, TCosineSum{0.543478261L, 0.456521739L, 0, 0});
        return;
    case fwBlackman:
        ApplyCosineWindow(data, n, TCosineSum{0.42659L, 0.49656L, 0.076848L, 0});
        return;
    case fwBlkmHarris:
        ApplyCosineWindow(data, n, TCosineSum{0.35875L, 0.48829L, 0.14128L, 0.01168L});
        return;
    case fwBlkmNuttall:
        ApplyCosineWindow(data, n, TCosineSum{0.3635819L, 0.4891775L, 0.1365995L, 0.0106411L});
        return;
    case fwFlatTop: {
        // cos 4a from cos 2a as for the lower multiples
        ApplyCosineWindow(data, n, [](long double c1) {
            const long double c2 = 2 * c1 * c1 - 1;
            const long double c3 = c1 * (2 * c2 - 1);
            const long double c4 = 2 * c2 * c2 - 1;
            return kFlatTop[0] + kFlatTop[1] * c1 + kFlatTop[2] * c2 + kFlatTop[3] * c3 +
                   kFlatTop[4] * c4;
        });
        return;
    }
    case fwTriangle:
    case fwGauss:
    case fwKaiser:
        break;
    }
    for (int i = 1; i <= n; ++i) WeightPoint(data, i, Weight(window, i, n, kaiserBeta));
}
