#include "GridSteps.h"

#include <algorithm>
#include <cmath>

namespace {

// Decimal exponent of v (rounded down); a log10 within 1e-14 of an integer counts as that
// integer, so that 1000 computed as 999.9999999999999 still has exponent 3.
double DecimalExponent(double v) {
    const double l = std::log10(v);
    const double r = std::nearbyint(l);
    if (std::fabs(l - r) < 1e-14) return r;
    return std::floor(l);
}

// Mantissa of v rounded to the nearest integer (ties to even), with its power of ten.
void SplitDecimal(double v, double& mantissa, double& power) {
    power = std::pow(10.0, DecimalExponent(v));
    mantissa = std::nearbyint(v / power);
}

} // namespace

int GridValues(double step, bool logarithmic, double low, double high, const double* ticks,
               int numTicks, double* out, int maxOut) {
    const double m = std::min(low, high), top = std::max(low, high);
    maxOut = std::min(maxOut, kMaxGridValues);
    if (!(m < top) || maxOut <= 0 || !std::isfinite(m) || !std::isfinite(top)) return 0;
    int n = 0;

    if (step == 0) {
        // The engine's ticks in their recorded order; without ticks only the range minimum.
        if (!ticks || numTicks <= 0) {
            out[n++] = m;
            return n;
        }
        for (int i = 0; i < numTicks && n < maxOut; ++i)
            if (ticks[i] < top) out[n++] = ticks[i];
        return n;
    }

    const bool logSteps = logarithmic && step < 0;
    if (!logSteps) {
        // Multiples of |g|, starting at ceil(m / g) * g (for g < 0 that is at or below m).
        const double g = step, inc = std::fabs(step);
        double v = std::ceil(m / g) * g;
        while (v < top && n < maxOut) {
            out[n++] = v;
            const double next = v + inc;
            if (!(next > v)) break; // step too small to advance at this magnitude
            v = next;
        }
        return n;
    }

    if (!(m > 0)) return 0; // a logarithmic axis cannot reach zero
    double mant, pow10;
    double v;
    if (step == -1) {
        v = std::pow(10.0, std::ceil(std::log10(m)));
    } else if (step == -2) {
        SplitDecimal(m, mant, pow10);
        v = (mant <= 2 ? 2 : mant <= 5 ? 5 : 10) * pow10;
    } else {
        SplitDecimal(m, mant, pow10);
        v = mant * pow10;
    }
    while (v < top && n < maxOut) {
        out[n++] = v;
        double next;
        if (step == -1) {
            next = 10 * v;
        } else {
            SplitDecimal(v, mant, pow10);
            if (step == -2)
                next = (mant < 2 ? 2 : mant < 5 ? 5 : 10) * pow10;
            else
                next = (mant + 1) * pow10;
        }
        if (!(next > v)) break;
        v = next;
    }
    return n;
}
