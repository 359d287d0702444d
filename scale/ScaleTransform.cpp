#include "scale/ScaleTransform.h"

#include "zolbase/Formatting.h"

#include <cmath>

void TScaleTransform::Update(const TScaleSettings& s) {
    if (s.RangeHigh == s.RangeLow) return;
    const bool horiz = s.Horizontal();
    // Usable length: the end pixel of the axis is Width - MarginRight - 1 (Height - ...).
    const int n = horiz ? s.Width - s.MarginLeft - s.MarginRight - 1
                        : s.Height - s.MarginTop - s.MarginBottom - 1;
    if (n <= 0) {
        // No room: every value maps to the middle of the control (half a pixel for an odd
        // extent, which the rounding of ValueToPixel settles to the even pixel).
        K = 0;
        D = (horiz ? s.Width : s.Height) / 2.0L;
        return;
    }
    const long double lo = s.RangeLow;
    const long double hi = s.RangeHigh;
    if (!s.Logarithmic) {
        if (horiz) {
            K = n / (hi - lo);
            D = s.MarginLeft - K * lo;
        } else {
            // Values grow upwards: K is negative for a normal axis.
            K = n / (lo - hi);
            D = s.MarginTop - K * hi;
        }
        return;
    }
    if (!(lo > 0 && hi > 0)) return; // keep the previous transform
    const long double llo = std::log(lo);
    const long double lhi = std::log(hi);
    if (horiz) {
        K = n / (lhi - llo);
        D = s.MarginLeft - K * llo;
    } else {
        K = n / (llo - lhi);
        D = s.MarginTop - K * lhi;
    }
}

int TScaleTransform::ValueToPixel(const TScaleSettings& s, double value) const {
    long double p;
    if (!s.Logarithmic) {
        p = K * value + D;
    } else if (value > 1e-100) {
        p = K * std::log(static_cast<long double>(value)) + D;
    } else {
        p = (s.RangeHigh >= s.RangeLow) ? 0 : s.Width;
    }
    if (p > 2147483647.0L) p = 2147483647.0L;
    if (p < -2147483647.0L) p = -2147483647.0L;
    return RoundInt(static_cast<double>(p));
}
