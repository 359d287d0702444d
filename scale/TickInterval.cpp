/*
 * Picks the spacing of labelled ticks on a linear axis by rounding the span per wanted interval
 * down to 1, 2 or 5 times a power of ten. It places the first tick at the first multiple of that
 * spacing reached from low, and derives label decimals from the span.
 */
#include "scale/TickInterval.h"

#include "zolbase/Formatting.h"

#include <cmath>
#include <utility>

TTickInterval TickInterval(int m, double low, double high) {
    TTickInterval r;
    if (high == low || m <= 0) {
        r.First = low;
        return r;
    }
    const int s = low < high ? 1 : -1;
    // For m = 4 over 0..10, log10(2.5) = 0.398 lies between log10 2 and log10 5, so the distance
    // is 2 with 4 minor intervals; first starts at -2 and one step brings it to 0.
    long double e = std::log10(std::fabs(static_cast<long double>(high) - low) / m);
    long double f = e - std::trunc(e);
    // A quotient within rounding of a power of ten counts as that power.
    if (std::fabs(f) < 1e-10L || std::fabs(f) > 0.9999999999L) {
        e = std::nearbyint(e); // ties to even (the default rounding mode)
        f = 0;
    }
    // For a quotient of 0.25, e = -0.602 becomes -1.602 and f becomes 0.398, giving exponent -1
    // and a distance of 0.2.
    if (e < 0 && f != 0) e = e - 1;
    if (f < 0) f = f + 1; // f now lies in 0..1
    const long double l2 = std::log10(2.0L) + 1e-10L;
    const long double l5 = std::log10(5.0L) + 1e-10L;
    int mantissa;
    if (f < l2) {
        mantissa = 1;
        r.MinorIntervals = 5;
    } else if (f < l5) {
        mantissa = 2;
        r.MinorIntervals = 4;
    } else {
        mantissa = 5;
        r.MinorIntervals = 5;
    }
    const long double exponent = std::trunc(e);
    r.Distance = s * mantissa * std::pow(10.0L, exponent);
    if (!std::isfinite(r.Distance) || r.Distance == 0) {
        r.Distance = 0;
        r.First = low;
        r.MinorIntervals = 1;
        return r;
    }
    long double first = (std::trunc(low / r.Distance) - 1) * r.Distance;
    const long double tolerance = 0.001L * std::fabs(r.Distance);
    // Starts one distance before low; a few steps reach it (bounded for safety).
    for (int guard = 0; s * (low - first) > tolerance && guard < 64; ++guard) first += r.Distance;
    r.First = first;
    return r;
}

int AutoDecimals(int decPlaces, double high, double low) {
    if (decPlaces != -2 && decPlaces != -3) return decPlaces;
    const double s = std::fabs(high - low);
    if (s >= 1000000 || s <= 0.0001) return -1;
    if (s >= 100) return 0;
    return 2 - RoundInt(std::log(s) / 2.5);
}

int AutoDecimalsLog(int decPlaces, double lo, double hi) {
    if (decPlaces != -2) return decPlaces;
    if (lo > hi) std::swap(lo, hi);
    const double s = hi - lo;
    if (s >= 1000000 || s <= 0.0001) return -1;
    if (lo >= 1) return 0;
    return 1 - RoundInt(std::log10(std::fabs(lo)));
}
